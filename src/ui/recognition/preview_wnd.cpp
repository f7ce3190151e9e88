#include "ui/recognition/preview_wnd.h"

#include "images/dib_image.h"
#include "images/page_file.h"

#include <QPainter>

namespace notavio {

int GetPreviewDivisor(QSize page, QSize room)
{
    if (room.width() <= 0 || room.height() <= 0)
        return std::max({1, page.width(), page.height()});
    int divisor = std::max({1, page.height() / room.height(), page.width() / room.width()});
    while (page.width() / divisor > room.width() || page.height() / divisor > room.height())
        ++divisor;
    return divisor;
}

namespace {

// The ink in each square of the page, from 0 to 255.
std::vector<int> CountInk(const CImage& page, int divisor, QSize size)
{
    std::vector<int> ink(std::size_t(size.width()) * size.height());
    const int area = divisor * divisor;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            int count = 0;
            for (int row = y * divisor; row < std::min(page.Height(), (y + 1) * divisor); ++row)
                for (int column = x * divisor; column < std::min(page.Width(), (x + 1) * divisor); ++column)
                    count += page.GetPixel(column, row);
            ink[std::size_t(y) * size.width() + x] = count * 255 / area;
        }
    }
    return ink;
}

} // namespace

QImage RenderBilevelPreview(const CImage& page, int divisor)
{
    const QSize size(page.Width() / divisor, page.Height() / divisor);
    QImage preview(size, QImage::Format_Grayscale8);
    preview.fill(Qt::white);
    const std::vector<int> ink = CountInk(page, divisor, size);
    const int darkest = ink.empty() ? 0 : std::ranges::max(ink);
    if (darkest == 0)
        return preview; // A blank page stays white.

    // Lightly inked squares are darkened more than full ones, so that thin lines stand out.
    for (int y = 0; y < size.height(); ++y) {
        uchar* row = preview.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            const double light = 1.0 - double(ink[std::size_t(y) * size.width() + x]) / darkest;
            row[x] = static_cast<uchar>(255 - static_cast<int>((1.0 - light * light) * 255));
        }
    }
    return preview;
}

namespace {

QImage ToQImage(const CGreyImage& grey)
{
    QImage image(grey.Width(), grey.Height(), QImage::Format_Grayscale8);
    for (int y = 0; y < grey.Height(); ++y)
        std::ranges::copy(grey.Row(y), image.scanLine(y));
    return image;
}

QImage ToQImage(const CColourImage& colour)
{
    QImage image(colour.Width(), colour.Height(), QImage::Format_RGB888);
    for (int y = 0; y < colour.Height(); ++y) {
        uchar* row = image.scanLine(y);
        for (const TRgb& pixel : colour.Row(y))
            row = std::ranges::copy(pixel, row).out;
    }
    return image;
}

} // namespace

CPreviewWnd::CPreviewWnd(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(120, 160);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
}

bool CPreviewWnd::ShowPageFile(const std::filesystem::path& path, int pageNumber)
{
    if (path.empty()) {
        Clear();
        return false;
    }
    const CResult<DibImage> page = LoadImagePage(path, pageNumber);
    if (!page) {
        Clear();
        return false;
    }
    return ShowImage(*page);
}

bool CPreviewWnd::ShowImage(const DibImage& image)
{
    const TSize size = image.Size();
    const int divisor = GetPreviewDivisor({size.width, size.height}, this->size());
    if (const auto* bilevel = std::get_if<CImage>(&image.pixels)) {
        m_preview = RenderBilevelPreview(*bilevel, divisor);
    } else {
        const QImage whole = std::visit(
            [](const auto& pixels) {
                if constexpr (std::is_same_v<std::decay_t<decltype(pixels)>, CImage>)
                    return QImage();
                else
                    return ToQImage(pixels);
            },
            image.pixels);
        m_preview =
            whole.scaled(size.width / divisor, size.height / divisor, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    update();
    return !m_preview.isNull();
}

void CPreviewWnd::Clear()
{
    m_preview = {};
    update();
}

void CPreviewWnd::paintEvent(QPaintEvent*)
{
    if (m_preview.isNull())
        return;
    QPainter painter(this);
    painter.drawImage((width() - m_preview.width()) / 2, (height() - m_preview.height()) / 2, m_preview);
}

} // namespace notavio
