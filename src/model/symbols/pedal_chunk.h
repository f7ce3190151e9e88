// The single signs of the sustain pedal: "Ped." presses it and the star releases it. A piano's pedal holds the notes
// of both hands, so a mark acts on every staff of its brace, not only on the one it stands under.

#pragma once

#include "model/symbols/midi_change_interfaces.h"
#include "model/symbols/simple_measure_chunk.h"

namespace notavio {

// The numbers are stored.
enum class PedalKind { Release, Press };

constexpr int kSustainController = 64;

// The measures of the same bar on the other staves of the measure's brace, which share its pedal.
std::vector<CMeasure*> GetMeasuresSharingPedal(const CMeasure& measure);

class CPedalChunk final : public CSimpleMeasureChunk, public IControlChange {
public:
    explicit CPedalChunk(ObjectId id, PedalKind kind = PedalKind::Release);
    static CPedalChunk* Create(CUndoTransaction& transaction, CMeasure& measure, PedalKind kind, int x);
    // The marks of other staves that act on the measure.
    static std::vector<CPedalChunk*> FindVisitingPedals(const CMeasure& measure);

    PedalKind GetKind() const { return static_cast<PedalKind>(GetSubType()); }
    bool IsPress() const { return GetKind() == PedalKind::Press; }
    void ListAffectedMeasures(std::vector<CMeasure*>& measures) const override;

    // Each of the four voices gets a release, and for a press the press right after it.
    int GetEventCount() const override { return kVoiceCount * GetEventsPerVoice(); }
    int GetEventStep(int index) const override { return index / GetEventsPerVoice() % kVoiceCount; }
    int GetController(int /*index*/) const override { return kSustainController; }
    int GetValue(int index) const override;
    void SetValue(CUndoTransaction& /*transaction*/, int /*index*/, int /*value*/) override {}
    int GetEventTime(int /*index*/) const override { return GetTimePosition(); }
    void SyncToMidi(CUndoTransaction& transaction, CSystem& bar, int time) override;

    int GetWidth() const override { return IsPress() ? 3 : 2; }
    bool MatchesFilter(const CGraphicItem& item, const TEditFilter& filter) const override;
    Tool GetToolId() const override { return IsPress() ? Tool::PedalDown : Tool::PedalUp; }

private:
    int GetEventsPerVoice() const { return IsPress() ? 2 : 1; }
    void DrawMark(CScoreDrawContext& context, int x) const override;
};

} // namespace notavio
