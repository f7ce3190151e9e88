// What takes up time in a voice: a chord on its stem, a rest, or a tablature chord. It stands in one of the four
// voices of a vertical event, which gives it its x and its onset, and carries the written value and the fermata.
//
// Times and lengths are in ticks. Offsets and extents across are in quarters of a head width.
#pragma once

#include "model/score/image_rect.h"
#include "model/score/staff_position.h"
#include "model/symbols/chunk.h"
#include "model/symbols/long_chunk_data.h"
#include "model/symbols/notes/stem_articulations.h"

#include <optional>

namespace notavio {

class CBeamChunkData;
class CNoteBaseChunk;
class CVerticalEventChunk;

enum class DurationAttribute {
    Dots,
    OrderKey,
    DurationCode,
    Fermata,
    FermataPercent,
    HookSide,
    // Stems only, each as the code of a TPlaybackAmount.
    StaccatoAmount,
    TenutoAmount,
    AccentAmount,
};

// Where a partial beam points.
enum class HookSide { Left, Right };

// The links of a note to its neighbours.
enum class NoteLink { TieIn, TieOut, GlissandoIn, GlissandoOut };

struct TBeamLines {
    int left = 0;
    int right = 0;

    bool operator==(const TBeamLines&) const = default;
};

class CDurationChunk : public CChunk {
public:
    // Raising an order key by this puts a symbol to the right of all whose key is their voice.
    static constexpr int kOrderKeyStep = kVoiceCount;

    CDurationChunk(ObjectId id, KindTag kind, NoteValue value, int dots);

    CVerticalEventChunk* GetVerticalEvent() const;
    int GetEventPosition() const;
    CStaff* GetStaff() const;
    // The neighbours in the same voice, through the whole staff.
    CDurationChunk* GetNextInVoice() const;
    CDurationChunk* GetPreviousInVoice() const;

    // The written value. A change passes on to the other chord of a two-chord tremolo.
    NoteValue GetValue() const { return m_value; }
    int GetDurationCode() const { return DurationCode(m_value); }
    int GetDots() const { return m_dots; }
    void ChangeDurationCode(CUndoTransaction& transaction, NoteValue value);
    void ChangeDots(CUndoTransaction& transaction, int count, bool relative = false);
    virtual bool IsGrace() const { return false; }

    // When it sounds, after any grace notes before it; and when it is written to begin.
    int GetTime() const;
    int GetTimeBeforeCorrection() const;
    // With tuplets and tremolo, and a third of that for a grace note. Unless nominal, less what grace notes take from
    // its start and less its own time correction.
    int GetLength(bool nominal) const;
    // The nominal length without rounding.
    double GetExactLength() const;
    // What is cut off because its voice goes on too early; for a measure rest, what makes it as long as the bar.
    int GetTimeCorrection() const;
    // A whole rest that stands for the whole bar, whatever the time signature.
    bool IsMeasureRest() const;
    // Into how many equal parts a quarter has to be divided to count this symbol, and its length in such parts.
    int GetDivisions() const;
    int GetDurationInDivisions(int divisionsPerQuarter) const;

    int GetVoice() const override { return m_voice; }
    // The user's choice of a voice. It is permanent, and the beam, tuplets and tied notes follow.
    void SetVoice(CUndoTransaction& transaction, int voice) override;
    // For a symbol that is about to be inserted; without a voice it takes the first free one.
    void SetVoiceRaw(int voice);
    // Exchanges places with whatever is in that voice.
    void MoveToVoice(int voice);
    // The voice matcher leaves a symbol in its permanent voice.
    int GetPermanentVoice() const { return m_permanentVoice; }
    void SetPermanentVoice(int voice) { m_permanentVoice = voice; }
    void ChangePermanentVoice(CUndoTransaction& transaction, int voice);
    void ClearPermanentVoice(CUndoTransaction& transaction);
    // Into the first free voice there. False when there is none.
    bool MoveToVerticalEvent(CUndoTransaction& transaction, CVerticalEventChunk& target);

    MarkSide GetFermata() const { return m_fermata; }
    void ChangeFermata(CUndoTransaction& transaction, MarkSide side);
    // The tempo under the fermata in percent; below 1 the fermata is not played.
    int GetFermataPercent() const { return m_fermataPercent; }
    // Members of an event that would collide stand side by side, the smaller key first.
    int GetOrderKey() const { return m_orderKey; }
    void ChangeOrderKey(CUndoTransaction& transaction, int key);
    HookSide GetHookSide() const { return m_hookSide; }

    virtual int GetAttribute(DurationAttribute which) const;
    virtual void SetAttribute(DurationAttribute which, int value);
    void ChangeAttribute(CUndoTransaction& transaction, DurationAttribute which, int value);
    // These record nothing and are meant for symbols that are being built.
    void SetDots(int dots);
    void SetDurationCode(NoteValue value);
    void SetFermata(MarkSide side) { m_fermata = side; }
    void SetHookSide(HookSide side) { m_hookSide = side; }

    virtual bool HoldsNotes() const { return false; }
    // From the lowest up.
    virtual std::vector<CNoteBaseChunk*> GetNotes() const { return {}; }
    std::vector<int> CollectKeys() const;
    // The stem at the other end, when all notes with such a link lead to the same one.
    virtual CDurationChunk* GetTiedChunk(NoteLink link) const;

    CBeamChunkData* GetBeam() const { return m_beam; }
    bool IsBeamed() const { return m_beam != nullptr; }
    bool IsFirstInBeam() const;
    // The beam lines that leave it on each side; with hooks, those too that reach no neighbour.
    TBeamLines GetBeamLines(bool withHooks) const;
    // Takes it off its beam. A beam that is left with one stem goes.
    void LeaveBeam(CUndoTransaction& transaction);

    // The tuplets, slurs, hairpins, octave lines, trills and the tremolo that count it as a member, by id. A spanner
    // enters and removes itself; RemoveMember is called on it when this symbol leaves the score.
    const std::vector<CLongChunkData*>& GetSpanners() const { return m_spanners; }
    std::vector<CLongChunkData*> GetSpanners(KindTag kind) const;
    void AddSpanner(CLongChunkData& spanner);
    void RemoveSpanner(CLongChunkData& spanner);
    bool IsInTuplet() const { return FindSpanner(tag::kTuplet) != nullptr; }
    // The product over nested tuplets; 1 to 1 outside any.
    TTupletRatio GetTupletRatio() const;
    CLongChunkData* GetTremolo() const { return FindSpanner(tag::kTremolo); }
    bool HasTremolo() const { return GetTremolo() != nullptr; }
    bool IsFirstInTremolo() const;
    CDurationChunk* GetTremoloPartner() const;

    // Where it was found on a scan. The box of a stem is that of its notes.
    const CImageRect& GetImageRect() const { return m_imageRect; }
    void SetImageRect(const CImageRect& rect) { m_imageRect = rect; }
    virtual CImageRect GetImageBox() const { return m_imageRect; }

    // Set by the layout of the voices in an event; not stored.
    int GetColumnOffset() const { return m_columnOffset; }
    void SetColumnOffset(int quarterHeads) { m_columnOffset = quarterHeads; }
    virtual int GetAccidentalWidth() const { return 0; }
    virtual int GetRightExtent() const = 0;
    // The x of the stem in page units from the measure's left edge. A spacing of -1 stands for the measure's own.
    virtual int GetHeadX(int lineSpacing = -1) const;
    // In fine units.
    virtual int GetTop() const = 0;
    virtual int GetBottom() const = 0;
    // As position words.
    virtual int GetHighestPosition() const = 0;
    virtual int GetLowestPosition() const = 0;
    bool IsOnStaffAbove() const { return StaffOf(GetLowestPosition()) == StaffSelector::Above; }
    bool IsOnStaffBelow() const { return StaffOf(GetHighestPosition()) == StaffSelector::Below; }
    bool IsOnOwnStaff() const;
    virtual bool IsStemDown() const { return false; }
    virtual void FlipStem(CUndoTransaction& transaction, bool ignoreBeam = false);
    // Staves count downwards.
    virtual void MoveVertically(CUndoTransaction& transaction, int steps, int staves);

    // Returns the item that stands for the symbol itself.
    virtual CGraphicItem& CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) = 0;
    // Pastes a copy, turned into notation or tablature as the target's staff asks. Null when nothing was pasted.
    virtual CDurationChunk* CopyTo(CVerticalEventChunk& target, int voice, const TPasteContext& context) const = 0;

    bool IsHighlighted() const override;
    void DissolveLinks(CUndoTransaction& transaction) override;
    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

protected:
    void Unlink() override;
    // Runs when the value or the beam has changed.
    virtual void OnStemChanged() {}

    // Takes the voice, the order key, the fermata and the like from a symbol that this new one stands for.
    void TakeAttributesOf(const CDurationChunk& source, int voice);
    // Enters the pasted chord as the copy of this one, or deletes it again when none of its notes could be pasted.
    CDurationChunk* FinishCopy(CDurationChunk* copy, const TPasteContext& context) const;
    // The side of the marks that an item stands for; None for the item of the symbol itself.
    static MarkSide SideOfItem(const CGraphicItem& item);
    int ResolveLineSpacing(int lineSpacing) const;
    bool IsOnTablatureStaff() const;
    bool HasBeamInPlaceOfFlags() const;
    Tool GetNoteTool() const;
    Tool GetBeamTool() const;
    Tool GetDotTool() const;

private:
    friend class CBeamChunkData;
    friend class CBarTiming;
    friend class CVerticalEventChunk;

    CLongChunkData* FindSpanner(KindTag kind) const;

    NoteValue m_value;
    int m_dots;
    int m_voice = kNoVoice;
    int m_permanentVoice = kNoVoice;
    int m_orderKey = 0;
    MarkSide m_fermata = MarkSide::None;
    int m_fermataPercent;
    HookSide m_hookSide = HookSide::Right;
    CImageRect m_imageRect;

    CBeamChunkData* m_beam = nullptr;
    std::vector<CLongChunkData*> m_spanners;
    int m_columnOffset = 0;
    int m_timeCorrection = 0;
    bool m_isMeasureRest = false;
};

// Rhythm signs on a tablature staff are a help for editing unless the user wants them printed. Gives the flags to draw
// them with, or nothing when they are left out.
std::optional<unsigned> TablatureRhythmFlags(const CScoreDrawContext& context, unsigned flags);

} // namespace notavio
