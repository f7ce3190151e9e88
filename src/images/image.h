// The one black-and-white picture type: a whole page as recognition reads it, a cut-out of one, or a single glyph.
//
// Rows run from the top. Each is packed eight pixels to a byte with the leftmost in the highest bit, and a set bit is
// ink. The bits that pad a row are always clear.

#pragma once

#include "base/geometry.h"

#include <cstdint>
#include <span>
#include <vector>

namespace notavio {

class CImage {
public:
    CImage() = default;
    CImage(int width, int height); // all paper

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    TRect Bounds() const { return {0, 0, m_width, m_height}; }
    bool IsEmpty() const { return m_width == 0 || m_height == 0; }

    // True for ink. There is only paper outside the picture, and setting a pixel there does nothing.
    bool GetPixel(int x, int y) const { return Contains(x, y) && (m_bits[ByteIndex(x, y)] & BitMask(x)) != 0; }
    void SetPixel(int x, int y, bool ink)
    {
        if (!Contains(x, y))
            return;
        std::uint8_t& byte = m_bits[ByteIndex(x, y)];
        byte = ink ? byte | BitMask(x) : byte & ~BitMask(x);
    }

    void Fill(bool ink) { FillRect(Bounds(), ink); }
    void FillRect(const TRect& rect, bool ink);
    void Invert();

    // A picture of the rectangle's size, with paper wherever it reaches beyond this one.
    CImage Crop(const TRect& rect) const;
    // Copies ink and paper alike.
    void Paste(int x, int y, const CImage& source);

    std::int64_t CountInk() const;
    int CountInk(const TRect& rect) const;

    // The first column from x on that holds ink (or paper) in row y; the width if there is none.
    int FindInRow(int x, int y, bool ink) const;

    // A row's packed bytes, a multiple of eight of them so that it can be scanned in words.
    std::span<const std::uint8_t> Row(int y) const { return {m_bits.data() + ByteIndex(0, y), m_bytesPerRow}; }
    // Takes a row's pixels from packed bytes, whatever their padding holds.
    void SetRow(int y, std::span<const std::uint8_t> packed);

    bool operator==(const CImage&) const = default;

private:
    bool Contains(int x, int y) const { return unsigned(x) < unsigned(m_width) && unsigned(y) < unsigned(m_height); }
    std::size_t ByteIndex(int x, int y) const { return y * m_bytesPerRow + (x >> 3); }
    static std::uint8_t BitMask(int x) { return 0x80 >> (x & 7); }
    void FillSpan(int left, int right, int y, bool ink);
    void ClearPadding(int y);

    int m_width = 0;
    int m_height = 0;
    std::size_t m_bytesPerRow = 0;
    std::vector<std::uint8_t> m_bits;
};

} // namespace notavio
