#include "ocr/glyphs/glyph_picture.h"

#include "images/image.h"

#include <algorithm>
#include <cmath>

namespace notavio {

namespace {

double DropLastDigit(double value)
{
    const bool carries = static_cast<std::int64_t>(value) % 10 > 5;
    return (carries ? value + 10.0 : value) * 0.1;
}

} // namespace

int RoundByDigits(double value)
{
    return static_cast<int>(DropLastDigit(DropLastDigit(value * 100.0)));
}

int CPictureInterface::GetWidth() const
{
    return std::max(1, m_window.Width() - 1);
}

int CPictureInterface::GetHeight() const
{
    return std::max(1, m_window.Height() - 1);
}

void CPictureInterface::SetWindow(const CImage& image, const TRect& window)
{
    m_image = &image;
    m_window = window;
}

void CNormalizedPictureInterface::AttachNormalized(const CImage& image, const TRect& window)
{
    SetWindow(image, window);
    TrimSparseRows();
    NormalizeToGrid();
}

void CNormalizedPictureInterface::TrimSparseRows()
{
    constexpr int kMaxSparseInk = 3;
    const int sparseInk = std::min(kMaxSparseInk, RoundByDigits((m_window.Width() - 1) * 0.1));
    const auto isSparse = [&](int y) {
        int ink = 0;
        for (int x = 0; x < m_window.Width() && ink <= sparseInk; ++x)
            ink += GetPixel(x, y);
        return ink <= sparseInk;
    };

    int firstRow = 0;
    while (firstRow < m_window.Height() - 1 && isSparse(firstRow))
        ++firstRow;
    int endRow = m_window.Height();
    while (endRow > 0 && isSparse(endRow - 1))
        --endRow;
    m_window.bottom = m_window.top + endRow;
    m_window.top += firstRow;
}

// Sets the ink fraction and returns the centroid.
TPoint CNormalizedPictureInterface::MeasureInk()
{
    const int width = GetWidth();
    const int height = GetHeight();
    std::int64_t ink = 0;
    std::int64_t sumX = 0;
    std::int64_t sumY = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (GetPixel(x, y) == 1) {
                ++ink;
                sumX += x;
                sumY += y;
            }
        }
    }
    m_inkFraction = static_cast<double>(ink) / (static_cast<double>(width) * height);
    if (ink == 0)
        return {0, 0};
    return {RoundByDigits(static_cast<double>(sumX) / static_cast<double>(ink)),
            RoundByDigits(static_cast<double>(sumY) / static_cast<double>(ink))};
}

double CNormalizedPictureInterface::FindFarthestInk(TPoint centre) const
{
    const int width = GetWidth();
    const int height = GetHeight();
    std::int64_t farthest = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::int64_t dx = centre.x - x;
            const std::int64_t dy = centre.y - y;
            if (dx * dx + dy * dy > farthest && GetPixel(x, y) == 1)
                farthest = dx * dx + dy * dy;
        }
    }
    return std::sqrt(static_cast<double>(farthest));
}

void CNormalizedPictureInterface::NormalizeToGrid()
{
    const TPoint centre = MeasureInk();
    const int diameter = 2 * static_cast<int>(FindFarthestInk(centre)) + 2;
    const double step = diameter * (1.0 / kGridSize);

    std::array<int, kGridSize> offsets;
    for (int cell = 0; cell < kGridSize; ++cell)
        offsets[cell] = RoundByDigits((cell - kGridSize / 2) * step);

    for (int y = 0; y < kGridSize; ++y) {
        if (y > 0 && offsets[y] == offsets[y - 1]) {
            m_grid[y] = m_grid[y - 1];
            continue;
        }
        for (int x = 0; x < kGridSize; ++x)
            m_grid[y][x] = GetPixel(centre.x + offsets[x], centre.y + offsets[y]) == 1;
    }
}

void CNormalizedPictureInterfaceOld::Attach(const CImage& image)
{
    SetWindow(image, image.Bounds());
    std::array<int, kGridSize> columns;
    for (int x = 0; x < kGridSize; ++x)
        columns[x] = RoundByDigits(x * (GetWidth() * (1.0 / kGridSize)));

    for (int y = 0; y < kGridSize; ++y) {
        const int row = RoundByDigits(y * (GetHeight() * (1.0 / kGridSize)));
        // Outside counts as ink, so that a sign one pixel thin fills the grid.
        for (int x = 0; x < kGridSize; ++x)
            m_grid[y][x] = GetPixel(columns[x], row) != 0;
    }
}

} // namespace notavio
