#include "model/symbols/spanners/ossia_chunk.h"

#include "model/symbols/spanners/spanner_piece.h"

namespace notavio {

namespace {

constexpr int kSnapDistance = kMeasureSpan / 20;

class COssiaChunk final : public CPieceOf<COssiaChunkData> {
public:
    using CPieceOf::CPieceOf;

    void CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) override
    {
        AddItem(pool, at, GetDefaultY() - kFinePerStep, GetDefaultY() + kFinePerStep);
    }

    void Draw(CScoreDrawContext&, const CGraphicItem&, unsigned, bool) const override {}

    bool MatchesFilter(const CGraphicItem&, const TEditFilter& filter) const override
    {
        return !filter.forced && filter.IsIn(EditMode::Select);
    }

    Tool GetToolId() const override { return Tool::None; }
};

} // namespace

COssiaChunkData* COssiaChunkData::Create(CUndoTransaction& transaction, CMeasure& startMeasure, int startX,
                                         CMeasure& endMeasure, int endX)
{
    return InsertSpanner(transaction, kUntitledEdit, std::make_unique<COssiaChunkData>(transaction.NewObjectId()),
                         startMeasure, startX, endMeasure, endX);
}

void COssiaChunkData::OnMarkerMoved(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CLongChunkEnd* marker : GetMarkers()) {
        if (marker->GetPosition() < kSnapDistance)
            marker->SetPositionUndoable(transaction, 0);
        else if (marker->GetPosition() > kMeasureSpan - kSnapDistance)
            marker->SetPositionUndoable(transaction, kMeasureSpan - 1);
    }
    if (!HasBothEnds() || GetFirstMeasure() != GetLastMeasure())
        return;
    const int start = GetStartMarker()->GetPosition();
    const int end = GetEndMarker()->GetPosition();
    if (end <= start) {
        GetStartMarker()->SetPositionUndoable(transaction, end - 1);
        GetEndMarker()->SetPositionUndoable(transaction, start + 1);
    }
}

std::unique_ptr<CLongChunk> COssiaChunkData::CreatePiece(ObjectId id)
{
    return std::make_unique<COssiaChunk>(id, *this);
}

} // namespace notavio
