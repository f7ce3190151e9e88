#include "model/drawing/score_draw_context.h"
#include "model/layout/part_layout.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "ui/view/engine/page_position.h"
#include "ui/view/notavio4_view.h"

#include <limits>

namespace notavio {
namespace {

constexpr int kLastLine = std::numeric_limits<int>::max();

// What is scrolled into sight stands this fraction of the window's width, and of its spare height, from the edge.
constexpr int kLeftShare = 10;
constexpr int kTopShare = 6;

} // namespace

void CPagePosition::MoveTo(int pageIndex, int lineIndex)
{
    m_pageIndex = pageIndex;
    m_lineIndex = lineIndex;
    if (!Resolve())
        return;
    m_view.OnPositionChanged();
    ScrollToLine(0);
}

bool CPagePosition::CanGoToNextLine()
{
    return CanGoToNextPage() || (m_page && m_lineIndex < m_page->GetLineCount() - 1);
}

bool CPagePosition::CanGoToPreviousLine()
{
    return CanGoToPreviousPage() || m_lineIndex > 0;
}

void CPagePosition::NextLine()
{
    if (GetPage() && m_lineIndex < m_page->GetLineCount() - 1)
        MoveTo(m_pageIndex, m_lineIndex + 1);
    else
        NextPage();
}

void CPagePosition::PreviousLine()
{
    if (GetPage() && m_lineIndex > 0)
        MoveTo(m_pageIndex, m_lineIndex - 1);
    else if (CanGoToPreviousPage())
        MoveTo(m_pageIndex - 1, kLastLine);
}

void CPagePosition::NextPage()
{
    if (CanGoToNextPage())
        MoveTo(m_pageIndex + 1, 0);
}

void CPagePosition::PreviousPage()
{
    if (CanGoToPreviousPage())
        MoveTo(m_pageIndex - 1, 0);
}

void CPagePosition::NextPart()
{
    if (HasNextPart())
        MoveTo(m_pageIndex - GetPageNumber() + GetPageCount(), 0);
}

void CPagePosition::PreviousPart()
{
    if (HasPreviousPart())
        MoveTo(m_pageIndex - GetPageNumber() - 1, 0);
}

void CPagePosition::GoTo(GoToKind kind, int number)
{
    if (!EnsureResolved())
        return;
    switch (kind) {
    case GoToKind::Part:
        if (CPart* part = m_score.GetPart(number - 1))
            MoveTo(part->GetLayout().GetPage(0)->GetIndexInScore(), 0);
        break;
    case GoToKind::Page: MoveTo(number - 1, 0); break;
    case GoToKind::Bar:
        if (const CSystem* bar = GetPageOwner()->GetSystemManager().FindSystemByNumber(number))
            ShowBar(*bar);
        break;
    }
}

void CPagePosition::ShowBar(const CSystem& bar)
{
    const CScoreLine& line = *bar.GetPart()->GetLayout().FindLine(bar);
    MoveTo(line.GetPage()->GetIndexInScore(), line.GetPage()->IndexOfLine(&line));

    // In the long view, or magnified, the start of the line may be far from the bar.
    const auto entry = std::ranges::find(line.GetBars(), &bar, &CScoreLine::TBarEntry::bar);
    if (m_context->ToDevice(line.GetX() + entry->x + entry->width) > m_view.GetVisibleRect().width())
        ScrollToLine(entry->x);
}

void CPagePosition::NextPageIndex()
{
    ++m_pageIndex;
    Resolve();
}

void CPagePosition::PreviousPageIndex()
{
    --m_pageIndex;
    Resolve();
}

void CPagePosition::ShowItem(const CGraphicItem& item, bool samePartOnly, const TRect& visible, bool wholeLine)
{
    const CLineStaff& row = *item.GetRow();
    if (samePartOnly && &row.GetLine()->GetPart() != GetPageOwner())
        return;
    const bool changesLine = row.GetLine() != GetLine();
    SetRow(row);
    if (changesLine)
        m_view.OnPositionChanged();
    if (wholeLine)
        ScrollToLine(item.left, visible);
    else
        ScrollToRow(item.left, visible);
}

// From the room above the first row to two staff heights below the top of the room of the last.
TRectF CPagePosition::GetLineArea(const CScoreLine& line)
{
    const CScoreDrawContext& context = GetContext();
    const TPointF first = context.GetStaffAreaTopLeft(line.GetFirstRow());
    const TStaffLayout& last = context.GetStaffLayout(line.GetLastRow());
    const double bottom = last.y0 - last.spaceAbove + 2 * context.GetStaffHeight(line.GetLastRow());
    return {first.x, first.y, context.ToDevice(last.x + line.GetWidth()), std::max(bottom, last.GetBottom())};
}

void CPagePosition::ScrollToLine(int x, std::optional<TRect> visible)
{
    if (GetRow())
        ScrollToRows(*m_line->GetFirstRow(), x, visible);
}

void CPagePosition::ScrollToRow(int x, const TRect& visible)
{
    if (GetRow())
        ScrollToRows(GetLineArea(*m_line).Height() > visible.Height() ? *m_row : *m_line->GetFirstRow(), x, visible);
}

void CPagePosition::ScrollToRows(const CLineStaff& top, int x, std::optional<TRect> visible)
{
    const TRectF line = GetLineArea(*m_line);
    const int topY = static_cast<int>(m_context->GetStaffAreaTopLeft(&top).y);
    if (!visible)
        return m_view.ScrollToPoint({static_cast<int>(line.left + m_context->ToDevice(x)), topY});

    TPoint target = visible->TopLeft();
    const int wantedX = static_cast<int>(m_context->ToDevice(m_context->GetStaffLayout(m_row).x + x));
    const int lead = visible->Width() / kLeftShare;
    if (wantedX <= visible->left || wantedX >= visible->right - lead / 2)
        target.x = wantedX - lead;

    const int height = static_cast<int>(line.bottom) - topY;
    if (topY < visible->top || topY + height > visible->bottom)
        target.y = topY - std::max(0, visible->Height() - height) / kTopShare;
    if (target != visible->TopLeft())
        m_view.ScrollToPoint({target.x, target.y});
}

} // namespace notavio
