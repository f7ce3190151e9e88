#include "model/symbols/spanners/spanner_piece.h"

#include "model/symbols/notes/vertical_event_chunk.h"

namespace notavio {

int NormalizeHeight(int fine)
{
    fine = std::max(fine, 0);
    return (fine & (ToFine(kLineMask + 1) - 1)) | ToFine(static_cast<int>(StaffOf(FromFine(fine))));
}

void AnchorSpanner(CUndoTransaction& transaction, CLongChunkData& spanner, CMeasure& startMeasure, int startX,
                   CMeasure& endMeasure, int endX)
{
    if (std::pair(startMeasure.GetBarIndex(), startX) <= std::pair(endMeasure.GetBarIndex(), endX))
        spanner.CreateMarkers(transaction, startMeasure, startX, endMeasure, endX);
    else
        spanner.CreateMarkers(transaction, endMeasure, endX, startMeasure, startX);
    spanner.CollectMembers();
}

bool DeleteSpanner(CUndoTransaction& transaction, CLongChunkData& spanner, std::string_view title)
{
    const CUndoGroup group(transaction, title);
    return spanner.CLongChunkData::Delete(transaction);
}

std::vector<CVerticalEventChunk*> ListEventsBetweenMarkers(const CLongChunkData& spanner)
{
    std::vector<CVerticalEventChunk*> events;
    if (!spanner.HasBothEnds())
        return events;
    const CMeasure* first = spanner.GetFirstMeasure();
    const int lastBar = spanner.GetLastMeasure()->GetBarIndex();
    for (const CMeasure* measure = first; measure && measure->GetBarIndex() <= lastBar; measure = measure->GetNext()) {
        const int from = measure == first ? spanner.GetStartMarker()->GetPosition() : 0;
        const int to = measure->GetBarIndex() == lastBar ? spanner.GetEndMarker()->GetPosition() : kMeasureSpan;
        const auto& chunks = measure->GetChunks();
        for (auto next = std::ranges::lower_bound(chunks, from, {}, &CMeasureChunk::GetPosition);
             next != chunks.end() && (*next)->GetPosition() <= to; ++next) {
            if ((*next)->GetTag() == tag::kVerticalEvent)
                events.push_back(static_cast<CVerticalEventChunk*>(next->get()));
        }
    }
    return events;
}

int CSpannerPiece::GetLeft(int lineSpacing) const
{
    return GetExtent().startX - GetStartPieceExtension(lineSpacing);
}

int CSpannerPiece::GetRight(int lineSpacing) const
{
    return std::max(GetExtent().endX + GetLastPieceExtension(lineSpacing), GetLeft(lineSpacing));
}

CGraphicItem& CSpannerPiece::AddItem(CGraphicItemPool& pool, const TItemPlacement& at, int bottom, int top)
{
    const int left = GetLeft(at.lineSpacing);
    const int right = GetRight(at.lineSpacing);
    const bool continuesLine = !IsFirstPiece() && (at.flags & item_flag::kInFirstMeasure) != 0;
    const int shownLeft = continuesLine ? std::clamp(GetMeasure()->GetStartInset(), left, right) : left;
    return pool.Add(*this, at.x + shownLeft, bottom, at.x + right, top, at.x + left);
}

TSpannerSpan CSpannerPiece::GetSpan(const CGraphicItem& item) const
{
    return {item.value - GetVirtualStart(item.GetRowY()), item.left, item.right,
            item.right + GetVirtualEnd(item.GetRowY())};
}

bool CSpannerPiece::MatchesUsually(const TEditFilter& filter, bool isOwnTool)
{
    return filter.forced || filter.Deletes(isOwnTool) || filter.TogglesVisibility() ||
           filter.IsIn(EditMode::Select, EditMode::Properties);
}

bool CSpannerPiece::MatchesWithVoice(const TEditFilter& filter, bool isOwnTool)
{
    return MatchesUsually(filter, isOwnTool) || filter.IsIn(EditMode::ChangeVoice);
}

} // namespace notavio
