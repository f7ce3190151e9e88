#include "platform/canvas/score_printing.h"

#include "base/files.h"
#include "base/settings/settings.h"
#include "model/drawing/score_draw_context.h"
#include "model/layout/page_draw_options.h"
#include "model/layout/score_page.h"
#include "model/score/score.h"
#include "model/score/staff_position.h"
#include "platform/canvas/qt_canvas.h"
#include "platform/canvas/qt_fonts.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace notavio {
namespace {

// Keeps the margins clear of the edge that printers cannot reach.
constexpr double kPrintScale = 0.97;
constexpr double kPageUnitsPerPoint = kPageUnitsPerInch / 72.0;
constexpr const char* kNoPages = "There are no pages to print.";

// Has the score laid out in pages for as long as it lives.
class CPagedLayout {
public:
    explicit CPagedLayout(CScore& score) : m_score(score), m_wasLong(score.GetViewMode() == ViewMode::Long)
    {
        EnableTextMetrics();
        if (m_wasLong)
            score.SetViewMode(ViewMode::Vertical);
        score.Reformat();
    }
    ~CPagedLayout()
    {
        if (!m_wasLong)
            return;
        m_score.SetViewMode(ViewMode::Long);
        m_score.Reformat();
    }

private:
    CScore& m_score;
    bool m_wasLong;
};

void PaintPage(const CScore& score, const CScorePage& page, QPainter& painter, double dpi, bool pixelGrid)
{
    CScoreDrawContext context(score.GetTextStyles());
    context.SetDocument(&score.GetDocumentProperties());
    context.SetZoom(100 * dpi / kPageUnitsPerInch);
    context.SetPixelGrid(pixelGrid);
    context.ResetLayout(PageArrangement::Printing);
    page.RegisterLayout(context);

    CQtCanvas canvas(painter);
    context.BeginDraw(canvas, !AppSettings().Get(setting::kPrintColors), true);
    page.Draw(context, {});
    context.EndDraw();
    page.ReleaseItems();
}

void AskForPaper(QPagedPaintDevice& device, const CPageTemplate& format)
{
    const QSizeF size(format.width / kPageUnitsPerPoint, format.height / kPageUnitsPerPoint);
    const bool landscape = size.width() > size.height();
    const QPageSize paper(landscape ? size.transposed() : size, QPageSize::Point);
    QPageLayout layout(paper, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
    layout.setMode(QPageLayout::FullPageMode);
    device.setPageLayout(layout);
}

// In the middle of the sheet, and smaller still when the printer has no paper of that size.
void PrintPage(const CScore& score, const CScorePage& page, QPagedPaintDevice& device, QPainter& painter)
{
    const CPageTemplate& format = page.GetTemplate();
    const double dpi = std::min(device.logicalDpiX(), device.logicalDpiY());
    const QSizeF wanted = QSizeF(format.width, format.height) * (dpi / kPageUnitsPerInch);
    const QSizeF sheet = device.pageLayout().fullRect(QPageLayout::Inch).size() * dpi;
    const double scale =
        kPrintScale * std::min({sheet.width() / wanted.width(), sheet.height() / wanted.height(), 1.0});
    const QSizeF border = (sheet - wanted * scale) / 2;

    painter.save();
    painter.scale(device.logicalDpiX() / dpi, device.logicalDpiY() / dpi);
    painter.translate(border.width(), border.height());
    PaintPage(score, page, painter, dpi * scale, false);
    painter.restore();
}

CStatus WriteBuffer(const QBuffer& buffer, const std::filesystem::path& path)
{
    const QByteArray& bytes = buffer.data();
    return WriteFileSafely(path, AsBytes({bytes.constData(), static_cast<std::size_t>(bytes.size())}));
}

} // namespace

int CountPrintedPages(CScore& score)
{
    const CPagedLayout layout(score);
    return score.GetPageCount();
}

CStatus PrintScore(CScore& score, QPagedPaintDevice& device, TPageRange pages)
{
    const CPagedLayout layout(score);
    const int first = std::max(pages.first, 0);
    const int last = std::min(pages.last, score.GetPageCount() - 1);
    if (first > last)
        return TError{kNoPages};

    if (auto* printer = dynamic_cast<QPrinter*>(&device))
        printer->setFullPage(true);
    QPainter painter;
    for (int index = first; index <= last; ++index) {
        const CScorePage& page = *score.GetPage(index);
        AskForPaper(device, page.GetTemplate());
        if (!(index == first ? painter.begin(&device) : device.newPage()))
            return TError{"The pages could not be printed."};
        PrintPage(score, page, device, painter);
    }
    return painter.end() ? CStatus{} : TError{"The pages could not be printed."};
}

CStatus WriteScorePdf(CScore& score, const std::filesystem::path& path)
{
    // Qt does not report a full disk, so the file is put together in memory.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setCreator("Notavio");
    writer.setTitle(QString::fromStdString(score.GetTitle()));
    if (const CStatus printed = PrintScore(score, writer); !printed)
        return WriteError(path, printed.Error().message);
    return WriteBuffer(buffer, path);
}

QImage RenderPage(CScore& score, int pageIndex, int dpi)
{
    constexpr int kLongestSide = 16384;
    const CPagedLayout layout(score);
    const CScorePage* page = score.GetPage(pageIndex);
    if (!page)
        return {};
    const QSize size(Scale(page->GetTemplate().width, dpi, kPageUnitsPerInch),
                     Scale(page->GetTemplate().height, dpi, kPageUnitsPerInch));
    if (size.isEmpty() || std::max(size.width(), size.height()) > kLongestSide)
        return {};

    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PaintPage(score, *page, painter, dpi, true);
    }
    const int dotsPerMetre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

CStatus WritePagePng(CScore& score, int pageIndex, int dpi, const std::filesystem::path& path)
{
    QBuffer buffer;
    const QImage image = RenderPage(score, pageIndex, dpi);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return WriteError(path, "The page cannot be made into a picture.");
    return WriteBuffer(buffer, path);
}

} // namespace notavio
