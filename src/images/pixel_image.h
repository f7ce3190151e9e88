// A grey or colour picture, as a scanner or a PDF page gives it before it is made black and white.
// Rows run from the top; a sample is a byte, from 0 (black) to 255 (white); colour is red, green, blue.

#pragma once

#include "base/geometry.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace notavio {

constexpr std::uint8_t kBlackLevel = 0;
constexpr std::uint8_t kWhiteLevel = 255;

template <class Pixel>
class CPixelImage {
public:
    CPixelImage() = default;
    CPixelImage(int width, int height, Pixel fill = {})
        : m_width(width), m_height(height), m_pixels(std::size_t(width) * height, fill)
    {
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    TRect Bounds() const { return {0, 0, m_width, m_height}; }

    // The position must lie inside the picture.
    Pixel GetPixel(int x, int y) const { return Row(y)[x]; }
    void SetPixel(int x, int y, Pixel pixel) { Row(y)[x] = pixel; }
    std::span<Pixel> Row(int y) { return {m_pixels.data() + std::size_t(y) * m_width, std::size_t(m_width)}; }
    std::span<const Pixel> Row(int y) const { return const_cast<CPixelImage*>(this)->Row(y); }

    bool operator==(const CPixelImage&) const = default;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<Pixel> m_pixels;
};

using TRgb = std::array<std::uint8_t, 3>;
using CGreyImage = CPixelImage<std::uint8_t>;
using CColourImage = CPixelImage<TRgb>;

} // namespace notavio
