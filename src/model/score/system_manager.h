#pragma once

// The grid of a part: its bars by its staves, with a barline before, between and after the bars.
//
// The grid is always complete. It has at least one bar and one staff, and a bar or staff that is added brings its
// measures along, so no cell is ever empty.

#include "model/score/staff.h"
#include "model/score/system.h"

#include <functional>
#include <span>

namespace notavio {

struct TPasteContext;

class CSystemManager {
public:
    static constexpr int kMaxStaffCount = 100;
    // As an index: behind the last. As a result: not in this grid.
    static constexpr int kEnd = 0x7FFFFFFF;

    explicit CSystemManager(CPart& part);
    ~CSystemManager();

    CPart& GetPart() const { return m_part; }

    // Every look-up gives null for what is not there.
    const std::vector<std::unique_ptr<CSystem>>& GetSystems() const { return m_bars; }
    int GetSystemCount() const { return static_cast<int>(m_bars.size()); }
    CSystem* GetSystem(int index) const;
    CSystem* GetFirstSystem() const { return GetSystem(0); }
    CSystem* GetLastSystem() const { return GetSystem(GetSystemCount() - 1); }
    int IndexOfSystem(const CSystem* bar) const;
    // The bar that shows this number, or the multi-measure rest that holds it.
    CSystem* FindSystemByNumber(int number) const;
    int GetFirstBarNumber() const;
    int GetLastBarNumber() const;

    const std::vector<std::unique_ptr<CStaff>>& GetStaves() const { return m_staves; }
    int GetStaffCount() const { return static_cast<int>(m_staves.size()); }
    CStaff* GetStaff(int index) const;
    CStaff* GetFirstStaff(bool visibleOnly = false) const;
    int IndexOfStaff(const CStaff* staff) const;
    // The staves that are not ossia staves.
    std::vector<CStaff*> GetMainStaves() const;
    int GetMainStaffCount() const;
    CStaff* GetMainStaff(int index) const;
    int IndexOfMainStaff(const CStaff* staff) const;
    bool CanAddStaff() const { return GetStaffCount() < kMaxStaffCount; }
    bool CanDeleteStaff() const { return GetStaffCount() > 1; }

    CMeasure* GetMeasure(int barIndex, int staffIndex) const;
    CMeasure* GetFirstMeasure(bool visibleOnly = false) const;

    CSystem* FindSystemById(ObjectId id) const;
    CStaff* FindStaffById(ObjectId id) const;
    CMeasure* FindMeasureById(ObjectId id) const;
    CBarlineChunk* FindBarlineById(ObjectId id) const;
    CLongChunkData* FindSpanner(ObjectId id) const;

    // A new bar whose measures have the lines, spacing and visibility of their neighbours. The barline at that place
    // becomes its start or its end, as asked; at index 0 always its end.
    CSystem* InsertSystem(CUndoTransaction& transaction, int index, KeptBarline kept = KeptBarline::Start);
    // Null when the part is full. With a model, the measures take its layout and the staff its first clef.
    CStaff* InsertStaff(CUndoTransaction& transaction, int index, OssiaKind ossia = OssiaKind::None,
                        const CStaff* model = nullptr);
    // Arpeggios that ran on to another staff are cut there.
    void SwapMeasures(CUndoTransaction& transaction, CMeasure& first, CMeasure& second);
    // Spaces every bar again.
    void RebuildLayouts(CUndoTransaction& transaction);
    // Leaves one empty staff and one empty bar.
    void Clear(CUndoTransaction& transaction);

    // The same without undo, for building a score. The measures have the default layout.
    CSystem* AddSystem(int index = kEnd, KeptBarline kept = KeptBarline::Start);
    CStaff* AddStaff(int index = kEnd, OssiaKind ossia = OssiaKind::None);
    void RemoveSystem(CSystem& bar, KeptBarline kept);
    void RemoveStaff(CStaff& staff);
    void SwapMeasures(CMeasure& first, CMeasure& second);
    // Moves all bars and spanners of a grid with as many staves behind this one's. Its first barline is dropped,
    // and its part is of no further use. Both must draw their ids from the same counter.
    void TakeBarsOf(CSystemManager& other);

    // Runs by itself when bars come or go.
    void NumberBars(int firstBar = 0);
    void UpdateMeasures();

    // Commands on all bars or staves (grid_commands.cpp).
    void ExpandMultiRests(CUndoTransaction& transaction);
    // Joins the staves with a brace when there are exactly two main staves.
    void SetStaffBrackets(CUndoTransaction& transaction);
    void RemapStaffTemplates(CUndoTransaction& transaction, std::span<const int> newIndexes);
    // Works out every bar's start tempo from the score's default tempo and the marks before it.
    void PropagateStartTempi();
    // Beams the selected stems voice by voice; a selection that lies in one beam is taken out of it instead.
    void BeamNotes(CUndoTransaction& transaction);
    using TVoiceUsage = std::vector<std::array<bool, kVoiceCount>>; // By staff.
    TVoiceUsage GetVoiceUsage() const;
    void DeleteNewVoices(CUndoTransaction& transaction, const TVoiceUsage& before);
    static void PanStaffPair(CUndoTransaction& transaction, CStaff& first, CStaff& second);
    // Texts of that style go back to the default one.
    void ResetTextStyle(CUndoTransaction& transaction, int style);
    // Of the selected texts.
    void SetTextStyle(CUndoTransaction& transaction, int style);
    void ScaleWidths(CUndoTransaction& transaction, int percent);
    void SetBarParam(CUndoTransaction& transaction, BarParam which, int value);
    // For when that many page images are put before the part's own.
    void ShiftImagePages(int pages);

    // Pastes all bars, from that bar of another part on (grid_paste.cpp).
    void PasteInto(CSystemManager& target, int firstBar, const TPasteContext& context) const;

    // Clean-ups (grid_cleanup.cpp).
    // With `keepHalfTies` as CStaff::RemoveIncompleteSpanners.
    void DropEmptyContent(CUndoTransaction& transaction, bool keepHalfTies = false);
    // When all bars are empty, it clears the grid.
    void RemoveEmptyBars(CUndoTransaction& transaction);
    void RemoveUselessClefs(CUndoTransaction& transaction);
    void RemoveRepeatedKeySignatures(CUndoTransaction& transaction);
    void KeepFirstTimeSignature(CUndoTransaction& transaction);
    void DeleteUnusedOssiaStaves(CUndoTransaction& transaction);
    // Where two ossia staves never show in the same bar, the upper one hands everything to the lower.
    void MergeAdjacentOssiaStaves(CUndoTransaction& transaction);

    // For recognised pages (grid_recognition.cpp).
    // Pairs the staves from the top or from the bottom and takes over the other grid's bars. Nothing is recorded.
    void AppendPart(CSystemManager& other, bool fromTheEnd);
    // Dissolves the bars that hold nothing but the signs at the start or the end of a printed line.
    void NormalizeSignatureBars(CUndoTransaction& transaction);
    void NumberUnreadEndings(CUndoTransaction& transaction);
    void MatchTablatureStaves(CUndoTransaction& transaction);
    // Runs the three above and the clean-ups around the recogniser's own work on each staff, which answers false to
    // stop. True when it has run to the end.
    bool FinishRecognition(CUndoTransaction& transaction, const std::function<bool(CStaff&)>& finishStaff);

private:
    friend class COpStaffPresence;
    friend class COpSystemPresence;
    friend class CPart;
    friend class CSystem;

    // A bar with what comes and goes with it.
    struct TColumn {
        std::unique_ptr<CSystem> bar;
        std::unique_ptr<CBarBoundary> barline;
        std::vector<std::unique_ptr<CMeasure>> measures;
    };

    void InitEmpty(CScore& score);
    TColumn MakeColumn(CScore& score) const;
    CSystem* PutColumn(TColumn column, int index, KeptBarline kept);
    CStaff* PutStaff(std::unique_ptr<CStaff> staff, int index);
    // Points the bars from this one on, their barlines and their measures at each other.
    void Relink(int firstBar);
    void NumberStaves();
    void CarryTimeForward(int firstBar);
    void CarryEverythingForward(int firstBar);
    bool TakeOverTime(CSystem& bar) const;
    void MendSeam(int barIndex);
    void TakeLayoutFromNeighbour(CSystem& bar) const;
    ObjectList ListColumn(const CSystem& bar, KeptBarline kept) const;
    CScoreObject* FindOwn(ObjectId id, KindTag kind) const;

    void ListChildren(ObjectList& children) const;
    void Read(CENFReadStream& stream);
    void Write(CENFWriteStream& stream) const;
    void AfterLoad(CENFReadStream& stream);

    CPart& m_part;
    std::vector<std::unique_ptr<CSystem>> m_bars;
    std::vector<std::unique_ptr<CBarBoundary>> m_barlines; // Barline i starts bar i.
    std::vector<std::unique_ptr<CStaff>> m_staves;
};

} // namespace notavio
