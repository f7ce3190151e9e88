// The sheet of paper with its headings, and the aids that are drawn over it while editing.

#include "base/text.h"
#include "model/drawing/score_draw_context.h"
#include "model/drawing/styled_text_painter.h"
#include "model/drawing/text_styles.h"
#include "model/score/staff_position.h"

#include <algorithm>

namespace notavio {
namespace {

constexpr Colour kShadow = 0x888888;
constexpr TPen kGreenGuide{0x00AA00, 3};
constexpr TPen kOrangeGuide{0xFF8000, 3};

void FillFrame(ICanvas& canvas, const TRectF& outer, double width, Colour colour)
{
    const TRectF inner = outer.Inflated(-width, -width);
    if (inner.IsEmpty()) {
        canvas.FillRect(outer, colour);
        return;
    }
    canvas.FillRect({outer.left, outer.top, outer.right, inner.top}, colour);
    canvas.FillRect({outer.left, inner.bottom, outer.right, outer.bottom}, colour);
    canvas.FillRect({outer.left, inner.top, inner.left, inner.bottom}, colour);
    canvas.FillRect({inner.right, inner.top, outer.right, inner.bottom}, colour);
}

TRect GetPrintableArea(const TPageLayout& layout)
{
    const TRect sheet = layout.GetRect();
    const TPageGeometry& page = layout.page;
    return {sheet.left + page.marginLeft, sheet.top + page.marginTop, sheet.right - page.marginRight,
            sheet.bottom - page.marginBottom};
}

} // namespace

void CScoreDrawContext::DrawPageFrame(PageKey page, bool imagePage)
{
    const int index = FindPage(page);
    if (!m_canvas || index < 0)
        return;
    const TRectF sheet = GetPageRect(index);
    const TRectF outer = GetPageRectWithShadow(index);
    const double shadow = outer.right - sheet.right;
    m_canvas->FillRect(sheet, imagePage ? m_colours.imagePageColour : m_colours.pageColour);
    FillFrame(*m_canvas, sheet, 1, kBlack);
    m_canvas->FillRect({sheet.left + shadow, sheet.bottom, outer.right, outer.bottom}, kShadow);
    m_canvas->FillRect({sheet.right, sheet.top + shadow, outer.right, sheet.bottom}, kShadow);
}

void CScoreDrawContext::DrawMargins(PageKey page)
{
    if (const TPageLayout* layout = GetPageLayout(page); m_canvas && layout)
        FillFrame(*m_canvas, ToDevice(GetPrintableArea(*layout)), 1, m_colours.marginsColour);
}

void CScoreDrawContext::DrawPageNumber(PageKey page, bool atTop, int distance, int leftInset, int rightInset,
                                       int alignment, int number)
{
    const TPageLayout* layout = GetPageLayout(page);
    if (!layout)
        return;
    constexpr int kNumberSpacing = 700;
    const TRect sheet = layout->GetRect();
    const int left = sheet.left + leftInset;
    const int right = sheet.right - rightInset;
    const int x = alignment < 0 ? left : alignment > 0 ? right : left + (right - left) / 2;
    PushStyle(m_colours.defaultColour);
    WriteText(ScoreFont::PageNumber, ToDevice(kNumberSpacing), Format("%i", number), ToDevice(x),
              ToDevice(atTop ? sheet.top + distance : sheet.bottom - distance),
              alignment < 0   ? Align::Left
              : alignment > 0 ? Align::Right
                              : Align::Centre);
    PopSymbolStyle();
}

void CScoreDrawContext::DrawPageImage(PageKey page, const TInkBitmap& image, TSize size)
{
    const TPageLayout* layout = GetPageLayout(page);
    if (!m_canvas || !layout)
        return;
    const TRectF sheet = ToDevice(layout->GetRect());
    m_canvas->PushClip({&sheet, 1});
    m_canvas->DrawInk(image, ToDevice(TRect{0, 0, size.width, size.height}.Moved(layout->left, layout->top)), kBlack);
    m_canvas->PopClip();
}

void CScoreDrawContext::DrawPageText(PageKey page, int offset, std::string_view text, int style, Align align)
{
    const TPageLayout* layout = GetPageLayout(page);
    if (!m_canvas || !layout || text.empty())
        return;
    const bool centred = align == Align::Centre;
    const TRectF area = ToDevice(GetPrintableArea(*layout));
    const auto paint = [&](double zoom) { return CStyledTextPainter(text, m_textStyles, style, zoom, centred); };

    // A heading that would run off the page is set smaller.
    const double fullWidth = paint(GetZoom()).GetMaxLineWidth();
    const bool tooWide = fullWidth > area.Width() && area.Width() > 0;
    const CStyledTextPainter painter = paint(GetZoom() * (tooWide ? area.Width() / fullWidth : 1));
    const double x = centred ? area.Center().x : area.right - painter.GetMaxLineWidth();
    painter.Draw(*m_canvas, {x, area.top + ToDevice(offset) - painter.GetHeight()}, GetStyleColour(style));
}

void CScoreDrawContext::DrawPageTitle(PageKey page, int offset, std::string_view text)
{
    DrawPageText(page, offset, text, kTitleTextStyle, Align::Centre);
}

void CScoreDrawContext::DrawPageComposer(PageKey page, int offset, std::string_view text)
{
    DrawPageText(page, offset, text, kComposerTextStyle, Align::Right);
}

void CScoreDrawContext::DrawLineBackground(RowKey firstRow, RowKey lastRow)
{
    const TPageLayout* page = GetPageOfRow(firstRow);
    if (!m_canvas || !page)
        return;
    const TPointF corner = GetStaffAreaTopLeft(firstRow);
    const TStaffLayout& last = GetStaffLayout(lastRow);
    m_canvas->FillRect(
        {corner.x, corner.y, ToDevice(page->GetRect().right) - kStaffAreaInset, last.GetBottom() + last.spaceBelow},
        GetLineTintColour());
}

void CScoreDrawContext::DrawLineMarks(RowKey firstRow, RowKey lastRow)
{
    const TPageLayout* page = GetPageOfRow(firstRow);
    if (!page || page != GetPageOfRow(lastRow))
        return;
    constexpr double kThickness = 2;
    const TRectF area = ToDevice(page->GetRect()).Inflated(-kStaffAreaInset, 0);
    PushStyle(m_colours.highlightedColour);
    for (const TStaffLayout* staff = &GetStaffLayout(firstRow); staff <= &GetStaffLayout(lastRow); ++staff) {
        FillHorizontal(area.left, area.right, staff->y0 - staff->spaceAbove, kThickness);
        FillHorizontal(area.left, area.right, staff->GetBottom() + staff->spaceBelow, kThickness);
    }
    PopSymbolStyle();
}

void CScoreDrawContext::DrawGuide(int x1, int position1, int x2, int position2, const TPen& pen)
{
    const TPointF ends[] = {{XToDevice(x1), PositionToY(position1)}, {XToDevice(x2), PositionToY(position2)}};
    if (m_canvas)
        m_canvas->DrawPolyline(ends, pen);
}

void CScoreDrawContext::DrawLayoutGuideDown(int x, int position)
{
    DrawGuide(x, position, x, (kBottomLine - 7) * kFinePerStep, kGreenGuide);
}

void CScoreDrawContext::DrawLayoutGuideH(int x1, int x2, int position)
{
    DrawGuide(x1, position, x2, position, kOrangeGuide);
}

void CScoreDrawContext::DrawLayoutGuideV(int x, int position1, int position2)
{
    DrawGuide(x, position1, x, position2, kOrangeGuide);
}

void CScoreDrawContext::DrawLayoutLink(int x1, int position1, int x2, int position2)
{
    DrawGuide(x1, position1, x2, position2, {m_colours.highlightedColour, 1, LineStyle::Dotted});
}

TPointF CScoreDrawContext::DrawLayoutHandle(int x, int position)
{
    constexpr Colour kOutline = 0x555555;
    const TPointF middle{XToDevice(x), PositionToY(position)};
    if (m_canvas) {
        const TRectF square = TRectF{-3, -3, 4, 4}.Moved(SnapToGrid(middle.x - 0.5), SnapToGrid(middle.y - 0.5));
        m_canvas->FillRect(square, kOutline);
        m_canvas->FillRect(square.Inflated(-1, -1), m_colours.highlightedColour);
    }
    return middle;
}

TRectF CScoreDrawContext::DrawLayoutPointer(int x, int offsetDown)
{
    if (!m_canvas)
        return {};
    const TRectF bounds = TRectF{-10, -7, -3, 7}.Moved(XToDevice(x), GetStaffLayout().y0 + ToDevice(offsetDown));
    const TPointF outline[] = {
        bounds.TopLeft(), {bounds.right, bounds.Center().y}, {bounds.left, bounds.bottom}, bounds.TopLeft()};
    m_canvas->FillPolygon(outline, m_colours.highlightedColour);
    m_canvas->DrawPolyline(outline, {m_colours.defaultColour});
    return bounds;
}

void CScoreDrawContext::DrawDragRect(const TRectF& rect, double frameWidth)
{
    constexpr Colour kFrame = 0x808080;
    if (m_canvas)
        FillFrame(*m_canvas, rect.Normalized(), frameWidth, kFrame);
}

} // namespace notavio
