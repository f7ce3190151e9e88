#include "images/image.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace notavio {

namespace {

constexpr int kWordBits = 64;
constexpr int kWordBytes = 8;

// The pixels of a row from column 64 * index on, with the leftmost in the highest bit.
std::uint64_t LoadWord(std::span<const std::uint8_t> row, int index)
{
    std::uint64_t word = 0;
    std::memcpy(&word, row.data() + index * kWordBytes, kWordBytes);
    return std::endian::native == std::endian::big ? word : __builtin_bswap64(word);
}

} // namespace

CImage::CImage(int width, int height)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_bytesPerRow((m_width + kWordBits - 1) / kWordBits * kWordBytes),
      m_bits(m_bytesPerRow * m_height)
{
}

void CImage::FillRect(const TRect& rect, bool ink)
{
    const TRect inside = rect.Intersected(Bounds());
    for (int y = inside.top; y < inside.bottom; ++y)
        FillSpan(inside.left, inside.right, y, ink);
}

void CImage::Invert()
{
    for (std::uint8_t& byte : m_bits)
        byte = ~byte;
    for (int y = 0; y < m_height; ++y)
        ClearPadding(y);
}

CImage CImage::Crop(const TRect& rect) const
{
    CImage cutOut(rect.Width(), rect.Height());
    cutOut.Paste(-rect.left, -rect.top, *this);
    return cutOut;
}

void CImage::Paste(int x, int y, const CImage& source)
{
    const TRect target = source.Bounds().Moved(x, y).Intersected(Bounds());
    FillRect(target, false);
    const TRect from = target.Moved(-x, -y);
    for (int row = from.top; row < from.bottom; ++row) {
        for (int start = source.FindInRow(from.left, row, true); start < from.right;) {
            const int end = std::min(source.FindInRow(start, row, false), from.right);
            FillSpan(start + x, end + x, row + y, true);
            start = source.FindInRow(end, row, true);
        }
    }
}

std::int64_t CImage::CountInk() const
{
    std::int64_t count = 0;
    for (std::size_t index = 0; index < m_bits.size() / kWordBytes; ++index)
        count += std::popcount(LoadWord(m_bits, static_cast<int>(index)));
    return count;
}

int CImage::CountInk(const TRect& rect) const
{
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x)
            count += GetPixel(x, y);
    }
    return count;
}

int CImage::FindInRow(int x, int y, bool ink) const
{
    const std::span<const std::uint8_t> row = Row(y);
    for (x = std::max(x, 0); x < m_width; x += kWordBits - x % kWordBits) {
        const std::uint64_t word = LoadWord(row, x / kWordBits);
        if (const std::uint64_t wanted = (ink ? word : ~word) << (x % kWordBits))
            return std::min(x + std::countl_zero(wanted), m_width);
    }
    return m_width;
}

void CImage::SetRow(int y, std::span<const std::uint8_t> packed)
{
    std::copy_n(packed.begin(), std::min(packed.size(), m_bytesPerRow), m_bits.begin() + ByteIndex(0, y));
    ClearPadding(y);
}

void CImage::FillSpan(int left, int right, int y, bool ink)
{
    if (left >= right)
        return;
    const auto paint = [ink](std::uint8_t& byte, unsigned mask) { byte = ink ? byte | mask : byte & ~mask; };
    std::uint8_t* first = &m_bits[ByteIndex(left, y)];
    std::uint8_t* last = &m_bits[ByteIndex(right - 1, y)];
    const unsigned firstMask = 0xFF >> (left & 7);
    const unsigned lastMask = 0xFF << (7 - ((right - 1) & 7));
    if (first == last) {
        paint(*first, firstMask & lastMask);
        return;
    }
    paint(*first, firstMask);
    std::fill(first + 1, last, ink ? 0xFF : 0);
    paint(*last, lastMask);
}

void CImage::ClearPadding(int y)
{
    FillSpan(m_width, static_cast<int>(m_bytesPerRow) * 8, y, false);
}

} // namespace notavio
