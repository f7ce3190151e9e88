// A trill: its sign, perhaps with the accidental of the upper note, and a wavy line over the chords that are trilled.
#pragma once

#include "model/symbols/spanners/spanner_bases.h"

namespace notavio {

class CTrillChunkData final : public CRangeSpanner<CPlacedChunkData> {
public:
    explicit CTrillChunkData(ObjectId id);
    static CTrillChunkData* Create(CUndoTransaction& transaction, CMeasure& startMeasure, int startX,
                                   CMeasure& endMeasure, int endX, int voice = kNoVoice);

    // How finely the trill divides its notes, from 0 to 63.
    int GetValue() const { return m_value; }
    void SetValue(int value);
    void ChangeValue(CUndoTransaction& transaction, int value);
    Accidental GetAccidental() const { return m_accidental; }
    void SetAccidental(Accidental accidental) { m_accidental = accidental; }
    void ChangeAccidental(CUndoTransaction& transaction, Accidental accidental);

    // For a trill that was read from a scan: makes it take in the chord that its sign stands over.
    void FitMarkersToNote(CUndoTransaction& transaction);

    bool Delete(CUndoTransaction& transaction) override;
    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

private:
    std::unique_ptr<CLongChunk> CreatePiece(ObjectId id) override;

    int m_value = 0;
    Accidental m_accidental = Accidental::None;
};

} // namespace notavio
