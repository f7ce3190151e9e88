// Nudge mode: a symbol, or the handle of it that the pointer takes, follows the pointer while the button is held.

#include "model/drawing/score_draw_context.h"
#include "model/layout/line_staff.h"
#include "model/operations/undo_transaction.h"
#include "model/score/score.h"
#include "model/score/staff_position.h"
#include "model/symbols/chunk.h"
#include "ui/view/engine/page_position.h"

#include <cmath>

namespace notavio {
namespace {

// The handle of an item nearest to a point, in row x and fine units.
const CEditHandle* NearestHandle(const CEditHandlePool& pool, TPoint point)
{
    const CEditHandle* nearest = nullptr;
    std::int64_t best = INT64_MAX;
    for (const CEditHandle& handle : pool.GetHandles()) {
        const std::int64_t dx = handle.x - point.x;
        const std::int64_t dy = (handle.y - point.y) / kFinePerStep * 64;
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = &handle;
        }
    }
    return nearest;
}

} // namespace

bool CPagePosition::StartNudge(const ScorePoint& point)
{
    if (!GetRow())
        return false;
    // Whatever lies under the pointer may be nudged, whichever tool is current.
    m_context->SelectStaff(m_row);
    const TPoint at{m_context->DeviceToX(point.deviceX), ToFine(m_context->YToStaffStep(point.deviceY, false, 0))};
    TEditFilter filter = GetEditFilter();
    filter.forced = true;
    CGraphicItem* item = m_row->HitTestItem(at.x, at.y, filter);
    CChunk* symbol = item ? item->GetOwner() : nullptr;
    if (!symbol)
        return false;
    CEditHandlePool handles;
    item->CreateHandles(handles);
    const CEditHandle* handle = NearestHandle(handles, at);
    if (!handle)
        return false;
    SetHotItem(nullptr);
    m_nudgedSymbol = symbol->GetId();
    m_nudgedRole = handle->role;
    m_nudgeOffset = {handle->x - at.x, handle->y - at.y};
    m_tracking = TrackMode::Nudge;
    GetTransaction().BeginGroup("Edit object's shape and position");
    return true;
}

void CPagePosition::MoveNudged(const ScorePoint& point)
{
    if (m_tracking != TrackMode::Nudge || !EnsureResolved())
        return;
    CChunk* symbol = m_score.Find<CChunk>(m_nudgedSymbol);
    CGraphicItem* item = symbol ? FindItem(*symbol) : nullptr;
    if (!item || !item->GetRow()) {
        EndNudge();
        return;
    }
    m_context->SelectStaff(item->GetRow());
    const int x = m_context->DeviceToX(point.deviceX) + m_nudgeOffset.x;
    const int y = ToFine(m_context->YToStaffStep(point.deviceY, false, 0)) + m_nudgeOffset.y;
    CEditHandlePool handles;
    item->CreateHandles(handles);
    for (const CEditHandle& handle : handles.GetHandles()) {
        if (handle.role == m_nudgedRole) {
            if (handle.x != x || handle.y != y)
                symbol->Move(handle, x, y, GetTransaction());
            return;
        }
    }
}

void CPagePosition::EndNudge()
{
    if (m_tracking != TrackMode::Nudge)
        return;
    m_tracking = TrackMode::None;
    m_nudgedSymbol = 0;
    // Whatever a dialog or an error may have left open closes with the drag.
    while (GetTransaction().GetDepth() > 0)
        GetTransaction().EndGroup();
}

} // namespace notavio
