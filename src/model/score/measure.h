#pragma once

// The measure of one staff in one bar: a cell of a part's grid. It owns the symbols that stand in it, ordered by x,
// and the key signature that starts there, and knows which clef, key and dynamics are in force.
//
// Lengths are in page units, x in fractions of the note area (staff_position.h), times in ticks (durations.h).

#include "model/score/image_rect.h"
#include "model/score/notation_kinds.h"
#include "model/score/score_object.h"
#include "model/score/staff_position.h"

#include <array>

namespace notavio {

class CBarlineChunk;
class CChunk;
class CClefChunk;
class CDurationChunk;
class CDynaSymbolChunk;
class CGraphicItemPool;
class CKeySignatureChunk;
class CLineStaff;
class CMeasureChunk;
class CNoteChunk;
class CPart;
class CStaff;
class CSystem;
class CSystemManager;
class CTimeSignatureChunk;
class CVerticalEventChunk;
struct CVisitingVe;
struct TBarInsets;
struct TPasteContext;

enum class MeasureParam {
    SpaceAbove,
    SpaceBelow,
    LineDistance,
    VerticalReference, // The fine position from which the lyric lines run down.
    LineCount,
    BottomLine,     // As a position word without a staff.
    HiddenLineMask, // Bit 0 is the bottom line.
};

enum class Side { Left = -1, Either = 0, Right = 1 };

class CMeasure final : public CScoreObject {
public:
    static constexpr int kDefaultStaffSpace = 2286;
    static constexpr int kDefaultLineDistance = 609;
    static constexpr int kMaxLineCount = 12;

    explicit CMeasure(ObjectId id);
    ~CMeasure() override;

    CMeasure* GetMeasure() const override { return const_cast<CMeasure*>(this); }
    CStaff* GetStaff() const;
    CSystem* GetSystem() const { return m_system; }
    CPart* GetPart() const;
    CSystemManager* GetSystemManager() const;
    int GetBarIndex() const;
    CMeasure* GetPrev() const;
    CMeasure* GetNext() const;
    CMeasure* GetAbove(bool visibleOnly = false) const;
    CMeasure* GetBelow(bool visibleOnly = false) const;
    CBarlineChunk* GetBarline(bool start) const;
    bool IsOnOssiaStaff() const;
    bool IsTablature() const;
    bool IsPercussion() const;

    // Symbols, from left to right.
    const std::vector<std::unique_ptr<CMeasureChunk>>& GetChunks() const { return m_chunks; }
    // Those of one kind, as a copy that may be kept while the measure changes.
    template <class T = CMeasureChunk>
    std::vector<T*> ListChunks(KindTag kind = tag::kAny) const
    {
        std::vector<T*> list;
        for (CMeasureChunk* chunk : FindChunks(kind))
            list.push_back(static_cast<T*>(chunk));
        return list;
    }
    CMeasureChunk* FindChunk(KindTag kind = tag::kAny) const { return FindNextChunk(nullptr, kind); }
    // From null these search the whole measure.
    CMeasureChunk* FindNextChunk(const CMeasureChunk* from, KindTag kind = tag::kAny) const;
    CMeasureChunk* FindPrevChunk(const CMeasureChunk* from, KindTag kind = tag::kAny) const;
    CChunk* FindChunkById(ObjectId id) const;
    // Runs by itself when a symbol is added or repositioned.
    void SortChunks();
    // Nothing but clefs, meta events and parts of spanners.
    bool IsEmpty() const;

    // What is in force. Each is null where the staff has had none so far.
    CClefChunk* FindStartClef() const; // The measure's own clef at x = 0.
    CClefChunk* GetStartClef() const;
    CClefChunk* GetEndClef() const;
    CClefChunk* GetClefAt(int x) const;
    CKeySignatureChunk* GetKeySignature() const;
    CKeySignatureChunk* GetOwnKeySignature() const; // The one that starts here.
    CTimeSignatureChunk* GetTimeSignature() const;
    CDynaSymbolChunk* GetStartDynamics() const; // From earlier measures.
    CDynaSymbolChunk* GetEndDynamics() const;
    CDynaSymbolChunk* GetDynamicsAt(int x) const;
    // Whether that clef, signature or dynamics mark is in force where the measure begins.
    bool IsGovernedBy(const CScoreObject& sign) const;

    // The length that the time signature asks for.
    int GetLength() const;
    int GetDuration(int fraction) const;
    int GetFraction(int time) const;

    // The passes over the notes, which the score runs on every bar that an edit has changed.
    void UpdateAccidentals();
    void UpdateMeasure();

    // The time columns, from left to right, and those of the neighbouring staves that have notes on this one.
    std::vector<CVerticalEventChunk*> GetVerticalEvents() const;
    std::vector<CVisitingVe> GetVisitingEvents() const;
    CVerticalEventChunk* FindVerticalEvent(int x, bool skipGrace = true) const;
    // An event at x itself counts for either side.
    CVerticalEventChunk* FindNearestVerticalEvent(int x, Side side = Side::Either) const;
    // The last one that begins at or before that time.
    CVerticalEventChunk* FindVerticalEventAtTime(int time) const;
    int GetPositionAtTime(int time) const;
    // When its last note or rest ends; 0 without any.
    int GetWrittenLength() const;
    // Its notes and rests do not add up to the time signature, and it is neither a pickup nor played as written.
    bool HasRhythmError() const;
    int GetLyricCount() const;

    bool HasVoice(int voice) const;
    int CountUsedVoices() const;
    // Within this measure.
    CDurationChunk* GetNextInVoice(const CVerticalEventChunk& from, int voice) const;
    CDurationChunk* GetPreviousInVoice(const CVerticalEventChunk& from, int voice) const;
    void DeleteVoice(CUndoTransaction& transaction, int voice);
    // Puts every stem and rest into the voice that it continues.
    void MatchVoices(CUndoTransaction& transaction);

    // For recognised music, where each stem and rest comes in an event of its own: joins the events that stand in one
    // column of the scan. The tolerance is in head widths.
    void JoinScannedColumns(CUndoTransaction& transaction, double tolerance);
    // The scanned note, here or in a neighbouring measure, that an arc's end at that point in pixels belongs to.
    CNoteChunk* FindNoteNear(TPoint point, bool arcStarts, bool arcIsBelow) const;
    // Gives the chords of a scanned tablature the values of those with the same pitches on the staff above.
    void MatchTablatureRhythm(CUndoTransaction& transaction, const CMeasure& notation);

    int GetParam(MeasureParam which) const { return m_params[static_cast<std::size_t>(which)]; }
    void SetParam(MeasureParam which, int value);
    void ChangeParam(CUndoTransaction& transaction, MeasureParam which, int value);
    void ChangeParams(CUndoTransaction& transaction, int spaceAbove, int spaceBelow, int lineDistance);
    // The spaces, the line distance and the vertical reference.
    void CopyLayoutTo(CUndoTransaction& transaction, CMeasure& target) const;
    int GetLineDistance() const { return GetParam(MeasureParam::LineDistance); }
    int GetLineCount() const { return GetParam(MeasureParam::LineCount); }
    int GetVisibleLineCount() const;
    int GetBottomLine() const { return GetParam(MeasureParam::BottomLine); }
    int GetTopLine() const { return GetBottomLine() + 2 * (GetLineCount() - 1); }
    // Centres the lines on the middle line. Two lines are the outer ones of three.
    void SetLineCount(int lineCount);
    void ChangeLineCount(CUndoTransaction& transaction, int lineCount);
    // The MIDI key of a fret on a tablature string, counted from the lowest.
    int GetStringPitch(int string, int fret) const;

    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    void Show(CUndoTransaction& transaction, bool visible);

    // The measure bears the sign that repeats the one before it.
    bool RepeatsLast() const { return m_repeatsLast; }
    void SetRepeatsLast(bool repeats) { m_repeatsLast = repeats; }
    void MakeRepeatLast(CUndoTransaction& transaction, bool repeats);

    const CImageRect& GetRecogRect() const { return m_recogRect; }
    void SetRecogRect(const CImageRect& rect) { m_recogRect = rect; }

    int GetBarWidth() const;
    int GetDisplayWidth() const;
    int GetStartInset() const;
    int GetNoteAreaWidth() const;
    // Between x and page units from the measure's left edge.
    int PositionToX(int position) const;
    int XToPosition(int x) const;
    // The least distance between symbols, as a fraction of the note area.
    int GetStartPaddingFraction() const;
    int GetEndPaddingFraction() const;
    // The row that shows the measure, and the measure's left edge in that row. The layout sets them.
    const CLineStaff* GetRow() const { return m_row; }
    int GetOriginX() const { return m_originX; }
    void SetRowPlace(const CLineStaff* row, int originX);
    void CreateLineItems(CGraphicItemPool& pool, int lineSpacing, const TBarInsets& insets);

    // Deletes the symbols from one x to another, both included, but leaves spanners that merely pass.
    void DeleteRange(CUndoTransaction& transaction, int fromX, int toX, bool keepClefs = false);
    void PasteTo(CMeasure& target, const TPasteContext& context, int xOffset) const;

    bool IsWholeSelected() const { return IsSelected(); }
    bool UpdateMark() override;
    bool IsAlwaysCopied() const override { return true; }
    void ListChildren(ObjectList& children) const override;
    void ListAffectedMeasures(std::vector<CMeasure*>& measures) const override;
    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;
    void AfterLoad(CENFReadStream& stream) override;

private:
    friend class CBarTiming;
    friend class CStaff;
    friend class CSystem;
    friend class CSystemManager;

    struct TInForce {
        CMeasureChunk* clefBefore = nullptr;
        CMeasureChunk* endClef = nullptr;
        CMeasureChunk* dynamicsBefore = nullptr;
        CMeasureChunk* endDynamics = nullptr;
        CChunk* key = nullptr;

        bool operator==(const TInForce&) const = default;
    };

    bool CanAdopt(const CScoreObject& child) const override;
    void Adopt(std::unique_ptr<CScoreObject> child) override;
    std::unique_ptr<CScoreObject> Release(CScoreObject& child) override;
    void OnChildrenChanged(CScoreObject& child) override;

    static std::array<int, 7> DefaultParams();
    void ReadValues(CENFReadStream& stream);
    void WriteValues(CENFWriteStream& stream) const;
    std::vector<CMeasureChunk*> FindChunks(KindTag kind) const;
    CMeasureChunk* FindLastUpTo(KindTag kind, int x) const;
    // Works out what is in force from the measure before; true when that differs from what it was.
    bool TakeOverFrom(const CMeasure* previous);
    void PasteSignsTo(CMeasure& target, const TPasteContext& context) const;

    CSystem* m_system = nullptr;
    std::vector<std::unique_ptr<CMeasureChunk>> m_chunks;
    std::unique_ptr<CChunk> m_ownKey;
    TInForce m_inForce;
    std::array<int, 7> m_params;
    bool m_visible = true;
    bool m_repeatsLast = false;
    CImageRect m_recogRect;
    const CLineStaff* m_row = nullptr;
    int m_originX = 0;
    int m_writtenLength = 0;
    bool m_addsUp = true;
};

} // namespace notavio
