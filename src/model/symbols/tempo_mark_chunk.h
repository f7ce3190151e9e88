// A metronome mark such as "quarter = 120". An invisible one sets the tempo without ever being drawn, not even among
// the hidden symbols: tempo curves and imported MIDI files consist of those.

#pragma once

#include "model/symbols/measure_chunk.h"
#include "model/symbols/midi_change_interfaces.h"

namespace notavio {

struct TTempoMark {
    TTempo tempo;
    bool visible = true;

    bool operator==(const TTempoMark&) const = default;
};

class CTempoMarkChunk final : public CMeasureSimplePosChunk, public ITempoChange {
public:
    explicit CTempoMarkChunk(ObjectId id, const TTempoMark& mark = {});
    static CTempoMarkChunk* Create(CUndoTransaction& transaction, CMeasure& measure, int x,
                                   const TTempoMark& mark = {});

    const TTempoMark& GetTempoMark() const { return m_mark; }
    void SetTempoMark(const TTempoMark& mark);
    void ChangeTempoMark(CUndoTransaction& transaction, const TTempo& tempo);
    bool IsVisible() const { return m_mark.visible; }

    int GetTempo() const override;
    // Keeps the beat unit.
    void SetTempo(CUndoTransaction& transaction, int quarterTempo) override;
    int GetTimePosition() const override { return CMeasureChunk::GetTimePosition(); }
    void SyncToMidi(CUndoTransaction& transaction, CSystem& bar, int time) override;

    bool Delete(CUndoTransaction& transaction, const CGraphicItem* item = nullptr) override;
    void CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) override;
    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool all) const override;
    bool MatchesFilter(const CGraphicItem& item, const TEditFilter& filter) const override;
    Tool GetToolId() const override { return Tool::MetronomeMark; }

    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

private:
    TTempoMark m_mark;
};

} // namespace notavio
