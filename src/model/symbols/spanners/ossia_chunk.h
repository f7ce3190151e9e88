// The stretch of an ossia staff that holds an alternative passage. It draws nothing itself, but the staff's lines are
// shown only along it.
#pragma once

#include "model/score/staff_position.h"
#include "model/symbols/long_chunk_data.h"

namespace notavio {

class COssiaChunkData final : public CLongChunkData {
public:
    explicit COssiaChunkData(ObjectId id) : CLongChunkData(id, tag::kOssia) {}
    static COssiaChunkData* Create(CUndoTransaction& transaction, CMeasure& startMeasure, int startX,
                                   CMeasure& endMeasure, int endX);

    bool HasPlacement() const override { return true; }
    int GetPlacement() const override { return ToFine(OnStaff(kMiddleLine)); }
    void ChangeBasePitch(CUndoTransaction& /*transaction*/, int /*placement*/) override {}
    // An end that is dragged close to a barline snaps to it.
    void OnMarkerMoved(CUndoTransaction& transaction) override;

private:
    std::unique_ptr<CLongChunk> CreatePiece(ObjectId id) override;
};

} // namespace notavio
