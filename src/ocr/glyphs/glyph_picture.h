// A glyph as the classifiers see it: a window on a bilevel image, resampled onto a 64 x 64 grid.
// Coordinates are pixels, x to the right and y downward.
#pragma once

#include "base/geometry.h"
#include "images/image.h"

#include <array>
#include <cstdint>

namespace notavio {

constexpr int kGridSize = 64;

// One byte per cell, 1 for ink, indexed [row][column].
using TGlyphGrid = std::array<std::array<std::uint8_t, kGridSize>, kGridSize>;

// The rounding of all glyph geometry: up from about .56, toward zero for negative values.
// The trained tables depend on it.
int RoundByDigits(double value);

class CPictureInterface {
public:
    static constexpr int kOutside = -1;

    // Relative to the window: 1 for ink, 0 for paper, kOutside beyond the window.
    // Inline, as the glyph readers call it for every pixel they look at.
    int GetPixel(int x, int y) const
    {
        if (!m_image || x < 0 || y < 0 || x >= m_window.Width() || y >= m_window.Height())
            return kOutside;
        return m_image->GetPixel(m_window.left + x, m_window.top + y) ? 1 : 0;
    }

    // The distance from the first to the last column or row, so one less than their number, but at least 1.
    int GetWidth() const;
    int GetHeight() const;

    // In image coordinates. Its bottom lies above its top when every row was trimmed away.
    const TRect& GetWindow() const { return m_window; }
    const TGlyphGrid& GetGrid() const { return m_grid; }

protected:
    void SetWindow(const CImage& image, const TRect& window);

    const CImage* m_image = nullptr;
    TRect m_window;
    TGlyphGrid m_grid{};
};

// Letters and digits: centred on the ink's centroid and scaled evenly, so the shape keeps its proportions and slant.
class CNormalizedPictureInterface : public CPictureInterface {
public:
    // Trims sparse rows from the top and bottom of the window, then fills the grid.
    void AttachNormalized(const CImage& image, const TRect& window);

    double GetInkFraction() const { return m_inkFraction; }

private:
    void TrimSparseRows();
    TPoint MeasureInk();
    double FindFarthestInk(TPoint centre) const;
    void NormalizeToGrid();

    double m_inkFraction = 0.0;
};

// Music signs: a whole small image stretched over the grid in both directions.
class CNormalizedPictureInterfaceOld : public CPictureInterface {
public:
    void Attach(const CImage& image);
};

} // namespace notavio
