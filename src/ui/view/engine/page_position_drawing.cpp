#include "base/settings/settings.h"
#include "model/drawing/score_draw_context.h"
#include "model/layout/page_draw_options.h"
#include "model/layout/part_layout.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/symbols/chunk.h"
#include "platform/canvas/qt_canvas.h"
#include "ui/framework/conversions.h"
#include "ui/view/engine/page_image_painter.h"
#include "ui/view/engine/page_position.h"
#include "ui/view/notavio4_doc.h"
#include "ui/view/notavio4_view.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

namespace notavio {

void CPagePosition::DrawPages(QPainter& painter, const TRect& visible)
{
    if (!EnsureResolved())
        return;
    const bool printOutput = m_display.printPreview || m_copiesBitmap;
    const bool layoutDialog = m_display.layoutDialogOpen && !printOutput;
    const TPageDrawOptions options{
        .visible = ToReal(visible),
        .showPaper = !m_copiesBitmap,
        .showMargins = m_display.printPreview && !m_copiesBitmap,
        .showHiddenSymbols = !printOutput && GetEditFilter().IsIn(EditMode::HiddenSymbols),
        .isRowActive = [this](const CLineStaff& row) { return IsRowActive(row); },
        .tintedLine = layoutDialog ? m_line : nullptr,
        .showRowMarks = layoutDialog && m_display.spacingDialogOpen,
    };

    CQtCanvas canvas(painter);
    m_context->BeginDraw(canvas, printOutput && !AppSettings().Get(setting::kPrintColors), printOutput);
    m_score.DrawPages(*m_context, options);
    if (!printOutput)
        DrawInsertPreview(painter);
    m_context->EndDraw();
}

void CPagePosition::DrawPageImages(QPainter& painter, const TRect& visible)
{
    if (!EnsureResolved())
        return;
    CQtCanvas canvas(painter);
    m_context->BeginDraw(canvas, false, false);
    for (int index = 0; const CScorePage* page = m_score.GetPage(index); ++index)
        m_pageImages->Draw(painter, *m_context, *page, visible);
    m_context->EndDraw();
}

void CPagePosition::RefreshViewState()
{
    m_pageImages->Clear();
}

void CPagePosition::CopyRectAsBitmap(const TRect& rect)
{
    const TRect area = rect.Normalized();
    QImage image(area.Width(), area.Height(), QImage::Format_RGB32);
    if (image.isNull())
        return;
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(-area.left, -area.top);
    m_copiesBitmap = true;
    DrawPages(painter, area);
    m_copiesBitmap = false;
    painter.end();
    QGuiApplication::clipboard()->setImage(image);
}

bool CPagePosition::IsRowActive(const CLineStaff& row)
{
    const TEditFilter filter = GetEditFilter();
    if (m_display.printPreview || m_copiesBitmap)
        return true;
    if (m_display.editsControllers || (filter.IsIn(EditMode::TemporaryNudge) && &row != GetRow()))
        return false;
    if (!AppSettings().Get(setting::kShowActiveStaff))
        return true;
    if (m_display.layoutDialogOpen)
        return row.GetLine() == GetLine();
    return filter.IsIn(EditMode::Zoom, EditMode::Hand) || GetDocument().IsPlaying() || &row == GetRow();
}

CGraphicItem* CPagePosition::FindItem(const CChunk& symbol)
{
    const CMeasure* measure = symbol.GetMeasure();
    if (!symbol.GetFirstGraphicItem() && measure && EnsureResolved()) {
        if (CScoreLine* line = measure->GetPart()->GetLayout().FindLine(*measure->GetSystem()))
            line->EnsureItems();
    }
    return symbol.GetFirstGraphicItem();
}

void CPagePosition::RedrawSymbol(const CChunk& symbol)
{
    const CScoreDrawContext& context = GetContext();
    const QRect visible = m_view.GetVisibleRect();
    for (const CGraphicItem* item : symbol.GetGraphicItems()) {
        // Beams, slurs and stems reach beyond their items and into other rows, so the whole height is taken.
        const int origin = context.GetStaffLayout(item->GetRow()).x;
        const int reach = 4 * item->GetRowY();
        const int left = static_cast<int>(context.ToDevice(origin + item->left - reach));
        const int right = static_cast<int>(context.ToDevice(origin + item->right + reach));
        m_view.update({m_view.DocumentToClient({left, visible.top()}), QSize(right - left + 1, visible.height())});
    }
}

} // namespace notavio
