// One time column of a measure: everything on one staff that begins at the same moment. It holds a stem or a rest for
// each of up to four voices, the arpeggio and the syllables sung there. Only its x is stored. Its time, in ticks from
// the start of the bar, follows from the lengths of what comes before it, and is worked out when it is asked for.
#pragma once

#include "model/symbols/measure_chunk.h"
#include "model/symbols/notes/duration_chunk.h"
#include "model/symbols/notes/lyric_syllable.h"
#include "model/symbols/notes/pitch_spelling.h"
#include "model/symbols/notes/voices_struct.h"

namespace notavio {

class CArpeggioChunk;
class CClefChunk;
class CDynaSymbolChunk;
class CNoteChunk;
class CSelection;
class CStemChunk;
enum class HeadShape;

// An event of the staff above or below that has notes on this one. They follow this staff's clef and accidentals.
struct CVisitingVe {
    CVerticalEventChunk* host = nullptr;
    StaffSelector staff = StaffSelector::Own; // How the host's notes name the staff they visit.
};

class CVerticalEventChunk final : public CMeasureChunk {
public:
    static constexpr int kNoVerse = -1;

    explicit CVerticalEventChunk(ObjectId id, bool grace = false);
    ~CVerticalEventChunk() override;
    static CVerticalEventChunk* Create(CUndoTransaction& transaction, CMeasure& measure, int x, bool grace = false);

    CVerticalEventChunk* GetNext(bool sameMeasureOnly = false, bool skipEmpty = false) const;
    CVerticalEventChunk* GetPrevious(bool sameMeasureOnly = false, bool skipEmpty = false) const;

    // Null for an empty voice and for a number that is no voice.
    CDurationChunk* GetMember(int voice) const;
    CStemChunk* GetStem(int voice) const;
    std::vector<CDurationChunk*> GetMembers() const;
    std::vector<CDurationChunk*> GetMembersByOrderKey() const;
    std::vector<CStemChunk*> GetStems() const;
    std::vector<CNoteBaseChunk*> GetNotes() const;
    bool HasVoices() const { return CountVoices() > 0; }
    int CountVoices(bool stemsOnly = false) const;
    int CountNotes() const { return static_cast<int>(GetNotes().size()); }
    int GetFreeVoice() const; // kNoVoice when all are taken.
    bool IsVoiceFree(int voice) const;
    // These two record nothing.
    void MoveVoice(CDurationChunk& member, int voice);
    void ReorderVoices(const TVoiceOrder& order);
    // Makes that voice permanent for its occupant, and frees the others of a permanent voice that they are not in.
    void ChangePermanentVoices(CUndoTransaction& transaction, int voice);

    bool IsGrace() const { return m_grace; }
    void SetGrace(bool grace) { m_grace = grace; }
    void ChangeGrace(CUndoTransaction& transaction, bool grace);
    // Grace notes are played on the beat and delay the event they lead to by its time correction.
    int GetTime() const;
    int GetTimeCorrection() const;
    int GetTimeBeforeCorrection() const { return GetTime() - GetTimeCorrection(); }
    int GetTimePosition() const override { return GetTime(); }
    int GetMaxLength(bool nominal) const;
    int GetMinLength(bool nominal) const;
    int GetVoiceLength(int voice, bool nominal) const;

    // The measure that notes naming that staff stand in; the event's own where there is no such staff.
    CMeasure* GetMeasureFor(StaffSelector staff) const;
    bool HasNotesOn(StaffSelector staff) const;
    // A treble clef where the staff has none.
    ClefKind GetClefKind(StaffSelector staff = StaffSelector::Own) const;
    // From the key and the accidentals so far in the measure, with or without those of this event.
    CAccidentalState GetAccidentalStateFor(StaffSelector staff, bool withOwn) const;
    CDynaSymbolChunk* GetDynamic() const;
    int GetMeanVelocity() const;
    void SetNotesVelocity(CUndoTransaction& transaction, int effectiveVelocity);

    CArpeggioChunk* GetArpeggio() const { return m_arpeggio.get(); }
    // The changes of tempo that begin or end here enter and remove themselves, so that their markers can follow a move.
    // RemoveMember is called on them when the event leaves the score.
    const std::vector<CLongChunkData*>& GetTempoSpanners() const { return m_tempoSpanners; }
    void AddTempoSpanner(CLongChunkData& spanner);
    void RemoveTempoSpanner(CLongChunkData& spanner);

    // The last verse is never empty, and those beyond it read as empty.
    int CountLyrics() const { return static_cast<int>(m_lyrics.size()); }
    int CountNonEmptyLyrics() const;
    CLyricSyllable GetLyric(int verse) const;
    int GetLyricWidth(int verse) const; // In page units.
    void SetLyric(int verse, const CLyricSyllable& syllable);
    void ChangeLyric(CUndoTransaction& transaction, int verse, const CLyricSyllable& syllable);
    void ChangeLyricText(CUndoTransaction& transaction, int verse, const std::string& text, char separator);
    // These move the later verses down or up.
    void InsertLyric(CUndoTransaction& transaction, int verse);
    void DeleteLyric(CUndoTransaction& transaction, int verse);
    // The verse that is being typed is not drawn.
    int GetEditedLyric() const { return m_editedLyric; }
    void SetEditedLyric(int verse) { m_editedLyric = verse; }
    void DrawLyrics(CScoreDrawContext& context, const CLineStaff& row) const;

    // Around the members on the scan.
    CImageRect GetImageBox() const;
    // Orders the members as they stand on the scan, from left to right.
    void RankMembersByPage(CUndoTransaction& transaction);
    // Moves colliding voices apart and stacks the accidentals; the widths below follow from it.
    void LayoutVoices();
    // In quarters of a head width: what the accidentals take left of the event's x, and the members right of it.
    int GetMaxAccidentalWidth() const;
    int GetMaxRightExtent() const;
    // In fine units; the middle line without members.
    int GetTop() const;
    int GetBottom() const;

    bool CanMergeWith(const CVerticalEventChunk& other) const;
    // Hands its members, syllables and arpeggio over as far as they fit, and deletes itself when nothing is left.
    void MergeInto(CUndoTransaction& transaction, CVerticalEventChunk& target);
    void MoveSelectedTo(CUndoTransaction& transaction, CVerticalEventChunk& target);
    void SplitSelected(CUndoTransaction& transaction);
    void SwapSelectedVoices(CUndoTransaction& transaction);
    void MoveSelectedVertically(CUndoTransaction& transaction, int steps, int staves);
    void FlipSelectedHooks(CUndoTransaction& transaction);
    void ChangeSelectedArticulation(CUndoTransaction& transaction, Articulation which, bool above);
    void ClearSelectedArticulations(CUndoTransaction& transaction);
    void ChangeSelectedHeadShapes(CUndoTransaction& transaction, HeadShape shape);
    void ChangeHeadShapes(CUndoTransaction& transaction, const CNoteChunk* reference, HeadShape shape);
    void RelinkTies(CUndoTransaction& transaction);
    void DeleteEmptyMembers(CUndoTransaction& transaction);
    void DeleteSelectedMembers(CUndoTransaction& transaction);
    void AddSelectedToSelection(CSelection& selection) const;
    void AddMembersToSelection(CSelection& selection) const;
    void MarkVoices(std::span<const int> voices, bool unmarkOthers);

    bool HasTablatureStem() const;
    bool IsOnTablatureStaff() const;
    // Where the hand is on the neck. Open strings do not count.
    std::optional<int> GetLowestFret() const;
    // Bit n is set when a note sounds n semitones above some C.
    unsigned CollectPitchClasses() const;
    // Spreads the notes over the strings, near that fret or else near those of the events before.
    void AssignTablatureStrings(CUndoTransaction& transaction, std::optional<int> handFret = {});
    // Turns stems into tablature stems or back, keeping their keys. The staff's lines have to be set first; its clef
    // afterwards when going to tablature, and beforehand when leaving it.
    void ConvertTablature(CUndoTransaction& transaction, bool toTablature);

    ChunkRank GetRank() const override { return ChunkRank::Event; }
    bool CanMoveTo(int x, int* allowed) const override;
    // The markers of the spanners that begin or end here follow, and so do the other events of an arpeggio.
    bool SetPositionUndoable(CUndoTransaction& transaction, int x) override;
    CMeasureChunk* PasteTo(CMeasure& target, const TPasteContext& context, int xOffset) const override;
    bool Delete(CUndoTransaction& transaction, const CGraphicItem* item = nullptr) override;
    bool IsNotEmpty() const override { return HasVoices(); }
    bool RemoveIfEmpty() override;
    void Deselect() override;
    bool HasSelected() const override;
    bool IsAnyPartSelected() const override { return HasSelected(); }

    void CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) override;
    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool all) const override;
    void CreateHandles(CEditHandlePool& pool, const CGraphicItem& item) override;
    bool MatchesFilter(const CGraphicItem& item, const TEditFilter& filter) const override;
    Tool GetToolId() const override { return Tool::None; }

    void ListChildren(ObjectList& children) const override;
    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;
    void AfterLoad(CENFReadStream& stream) override;

private:
    friend class CBarTiming;

    bool CanAdopt(const CScoreObject& child) const override;
    void Adopt(std::unique_ptr<CScoreObject> child) override;
    std::unique_ptr<CScoreObject> Release(CScoreObject& child) override;
    void Unlink() override;

    void NumberVoices();
    void UpdateAccidentalState(CAccidentalState& state, StaffSelector staff) const;
    std::vector<CDurationChunk*> GetSelectedMembers() const;
    std::vector<CStemChunk*> GetSelectedStems() const;
    bool SharesBeamWith(const CDurationChunk& outsider) const;
    int GetNearestFreePosition(int x) const;
    bool MoveAlone(CUndoTransaction& transaction, int x);
    void CarryMarkersTo(CUndoTransaction& transaction, int x);
    void CarryMarkers(CUndoTransaction& transaction, const CLongChunkData& spanner, int x);
    void MergeMemberInto(CUndoTransaction& transaction, CDurationChunk& member, CVerticalEventChunk& target);
    void HandOverArpeggio(CUndoTransaction& transaction, CVerticalEventChunk& target);
    void ConvertMember(CUndoTransaction& transaction, CDurationChunk& member, bool toTablature);
    // The x that a syllable is centred on, from the left edge of the measure.
    int GetLyricX(int lineSpacing) const;

    std::array<std::unique_ptr<CDurationChunk>, kVoiceCount> m_voices;
    std::unique_ptr<CArpeggioChunk> m_arpeggio;
    std::vector<CLyricSyllable> m_lyrics;
    bool m_grace;

    std::vector<CLongChunkData*> m_tempoSpanners;
    int m_time = 0;
    int m_timeCorrection = 0;
    int m_editedLyric = kNoVerse;
};

} // namespace notavio
