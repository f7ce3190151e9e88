#include "model/layout/page_hit.h"

#include "model/drawing/score_draw_context.h"
#include "model/layout/score_page.h"
#include "model/score/score.h"

namespace notavio {

TPageHit HitTestPages(const CScore& score, CScoreDrawContext& context, TPointF point)
{
    const TPoint onDesk{context.ToPageUnits(point.x), context.ToPageUnits(point.y)};
    const int index = context.HitTestPage(onDesk);
    TPageHit hit{score.GetPage(index)};
    if (!hit.page)
        return hit;
    hit.pagePoint = onDesk - context.GetPagePosition(index);
    hit.line = hit.page->FindNearestLine(hit.pagePoint.y);
    if (!hit.line)
        return hit;

    hit.row = hit.line->FindNearestRow(hit.pagePoint.y);
    hit.rowX = hit.pagePoint.x - hit.row->GetX();
    hit.measure = hit.row->FindMeasureAt(hit.rowX, true);
    const int top = hit.line->GetRowY(hit.row) - hit.row->GetSpaceAbove();
    hit.onRow =
        TRect{0, top, hit.row->GetWidth() + 1, top + hit.row->GetHeight()}.Contains(TPoint{hit.rowX, hit.pagePoint.y});
    context.SelectStaff(hit.row);
    hit.position = context.YToPosition(point.y, false, 0);
    return hit;
}

} // namespace notavio
