// A line for the sustain pedal. In place of two markers it has steps: the pedal goes down at the first, is changed at
// each further one and comes up at the last. Like a single pedal mark it acts on every staff of its brace.
#pragma once

#include "model/symbols/midi_change_interfaces.h"
#include "model/symbols/spanners/spanner_bases.h"

namespace notavio {

class CLongPedalChunkData;

// The numbers are stored.
enum class PedalLineStyle { Bracket = 7, Notched = 8 };

class CLongPedalStepChunk final : public CLongChunkEnd, public IControlChange {
public:
    explicit CLongPedalStepChunk(ObjectId id) : CLongChunkEnd(id, tag::kPedalStep) {}
    // The steps on other staves that act on the measure.
    static std::vector<CLongPedalStepChunk*> FindVisitingSteps(const CMeasure& measure);

    CLongPedalChunkData* GetLine() const;
    bool IsFirstStep() const;
    bool IsLastStep() const;

    // Each of the four voices gets a release at the last step, a release and a press at the first, and two releases
    // and a press at the others.
    int GetEventCount() const override { return kVoiceCount * GetEventsPerVoice(); }
    int GetEventStep(int index) const override;
    int GetController(int index) const override;
    int GetValue(int index) const override;
    void SetValue(CUndoTransaction& /*transaction*/, int /*index*/, int /*value*/) override {}
    int GetEventTime(int /*index*/) const override { return GetTimePosition(); }
    void SyncToMidi(CUndoTransaction& transaction, CSystem& bar, int time) override;

    // Only this step, unless the line would be left with one.
    bool Delete(CUndoTransaction& transaction, const CGraphicItem* item = nullptr) override;
    void DissolveLinks(CUndoTransaction& transaction) override;

    // Its item only carries its handles.
    void CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) override;
    bool MatchesFilter(const CGraphicItem& /*item*/, const TEditFilter& /*filter*/) const override { return false; }
    void CreateHandles(CEditHandlePool& pool, const CGraphicItem& item) override;
    void Move(const CEditHandle& handle, int x, int y, CUndoTransaction& transaction) override;

private:
    int GetEventsPerVoice() const;
};

class CLongPedalChunkData final : public CPlacedChunkData {
public:
    explicit CLongPedalChunkData(ObjectId id, PedalLineStyle style = PedalLineStyle::Notched);
    static CLongPedalChunkData* Create(CUndoTransaction& transaction, CMeasure& startMeasure, int startX,
                                       CMeasure& endMeasure, int endX, PedalLineStyle style);
    CLongPedalStepChunk* CreateStep(CUndoTransaction& transaction, CMeasure& measure, int x);

    // From left to right.
    std::vector<CLongPedalStepChunk*> GetSteps() const;
    int GetStepCount() const { return static_cast<int>(m_steps.size()); }
    CLongPedalStepChunk* GetFirstStep() const;
    CLongPedalStepChunk* GetLastStep() const;

    PedalLineStyle GetStyle() const { return m_style; }
    int GetKind() const override { return static_cast<int>(m_style); }
    // How far the hooks rise from the line, in fine units. It is the primary value.
    int GetHookHeight() const { return m_hookHeight; }
    int GetPrimaryValue() const override { return m_hookHeight; }
    void SetPrimaryValue(int value) override;

    std::vector<CLongChunkEnd*> GetMarkers() const override;
    void AttachMarker(CLongChunkEnd& marker) override;
    void DetachMarker(CLongChunkEnd& marker) override;
    CMeasure* GetFirstMeasure() const override;
    CMeasure* GetLastMeasure() const override;
    bool HasBothEnds() const override { return m_steps.size() > 1; }
    int GetEndExtension(int /*lineSpacing*/) const override { return 0; }
    bool Delete(CUndoTransaction& transaction) override;

    void ListAffectedMeasures(std::vector<CMeasure*>& measures) const override;
    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;
    void AfterLoad(CENFReadStream& stream) override;

private:
    std::unique_ptr<CLongChunk> CreatePiece(ObjectId id) override;
    int GetStartX() const override;
    int GetEndX() const override;

    std::vector<CLongPedalStepChunk*> m_steps; // In no order, since steps move without telling.
    PedalLineStyle m_style;
    int m_hookHeight = 9 * kFinePerStep;
};

} // namespace notavio
