#include "model/symbols/chunk.h"

#include "model/drawing/score_draw_context.h"
#include "model/operations/chunk_operations.h"

#include <utility>

namespace notavio {

namespace {

void DrawOnItsRow(const CGraphicItem& item, CScoreDrawContext& context, const CLineStaff* currentRow, unsigned flags)
{
    const auto selectedRow = context.GetSelectedStaffKey();
    const bool isCurrent = !currentRow || item.GetRow() == currentRow;
    context.SelectStaff(item.GetRow());
    item.Draw(context, isCurrent ? flags | kDrawActiveStaff : flags & ~kDrawActiveStaff, true);
    context.SelectStaff(selectedRow);
}

} // namespace

CChunk::~CChunk()
{
    ReleaseDisplay();
}

void CChunk::ReleaseDisplay()
{
    for (CGraphicItem* item : std::exchange(m_items, {}))
        item->m_owner = nullptr;
    for (CEditHandle* handle : std::exchange(m_handles, {}))
        handle->m_owner = nullptr;
}

void CChunk::Hide(CUndoTransaction& transaction, bool hidden)
{
    const CUndoGroup group(transaction, "Change chunk visibility");
    transaction.Do<COpHideChunk>(*this, hidden);
}

void CChunk::SetVoice(CUndoTransaction&, int) {}

bool CChunk::Delete(CUndoTransaction& transaction, const CGraphicItem*)
{
    return transaction.Remove(*this);
}

void CChunk::CreateHandles(CEditHandlePool&, const CGraphicItem&) {}

void CChunk::Move(const CEditHandle&, int, int, CUndoTransaction&) {}

bool CChunk::MatchesFilter(const CGraphicItem&, const TEditFilter&) const
{
    return false;
}

CGraphicItem* CChunk::GetFirstGraphicItem() const
{
    return m_items.empty() ? nullptr : m_items.front();
}

CGraphicItem* CChunk::FindGraphicItemOnRow(const CLineStaff* row) const
{
    const auto found = std::ranges::find(m_items, row, &CGraphicItem::GetRow);
    return found == m_items.end() ? nullptr : *found;
}

void CChunk::DrawGraphicItems(CScoreDrawContext& context, const CLineStaff* currentRow, unsigned flags) const
{
    for (const CGraphicItem* item : m_items)
        DrawOnItsRow(*item, context, currentRow, flags);
}

void CChunk::DrawGraphicItemsOnRow(const CLineStaff* row, CScoreDrawContext& context, const CLineStaff* currentRow,
                                   unsigned flags) const
{
    for (const CGraphicItem* item : m_items) {
        if (item->GetRow() == row)
            DrawOnItsRow(*item, context, currentRow, flags);
    }
}

} // namespace notavio
