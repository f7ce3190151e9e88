// An octave line, "8va" or "8vb". The chords between its markers sound an octave higher or lower than written.
#pragma once

#include "model/symbols/spanners/spanner_bases.h"

namespace notavio {

// The numbers are stored.
enum class OctaveShift { Up = 5, Down = 6 };

class CAll8ChunkData final : public CRangeSpanner<CPlacedChunkData> {
public:
    explicit CAll8ChunkData(ObjectId id, OctaveShift shift = OctaveShift::Up);
    static CAll8ChunkData* Create(CUndoTransaction& transaction, CMeasure& startMeasure, int startX,
                                  CMeasure& endMeasure, int endX, OctaveShift shift, int voice = kNoVoice);

    bool IsUp() const { return m_shift == OctaveShift::Up; }
    int GetKind() const override { return static_cast<int>(m_shift); }
    // Records nothing.
    void SetKind(OctaveShift shift);

    bool Delete(CUndoTransaction& transaction) override;
    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

private:
    std::unique_ptr<CLongChunk> CreatePiece(ObjectId id) override;

    OctaveShift m_shift;
};

} // namespace notavio
