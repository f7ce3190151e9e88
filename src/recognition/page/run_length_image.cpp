#include "recognition/page/run_length_image.h"

#include "images/image.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace notavio {
namespace {

constexpr int kWordBits = 64;
constexpr int16_t kBeyondPage = std::numeric_limits<int16_t>::max();

// A window this much larger than any page comes from arithmetic on a "none" value.
constexpr int64_t kMaxProfileSize = 4 * CRunLengthImage::kMaxSide;

int WordsFor(int bitCount)
{
    return (bitCount + kWordBits - 1) / kWordBits;
}

std::vector<uint64_t> PackRows(const CImage& image)
{
    const size_t wordsPerRow = WordsFor(image.Width());
    std::vector<uint64_t> words(wordsPerRow * image.Height());
    for (int y = 0; y < image.Height(); ++y) {
        const uint8_t* bytes = image.Row(y).data();
        for (size_t index = 0; index < wordsPerRow; ++index) {
            uint64_t word = 0;
            std::memcpy(&word, bytes + index * sizeof word, sizeof word);
            words[y * wordsPerRow + index] = std::endian::native == std::endian::big ? word : __builtin_bswap64(word);
        }
    }
    return words;
}

// Mirrors a square of bits on its diagonal by exchanging ever smaller off-diagonal blocks.
void TransposeSquare(std::array<uint64_t, kWordBits>& square)
{
    uint64_t mask = 0x00000000FFFFFFFF;
    for (int size = kWordBits / 2; size > 0; size /= 2, mask ^= mask << size) {
        for (int block = 0; block < kWordBits; block += 2 * size) {
            for (int row = block; row < block + size; ++row) {
                const uint64_t difference = (square[row] ^ (square[row + size] >> size)) & mask;
                square[row] ^= difference;
                square[row + size] ^= difference << size;
            }
        }
    }
}

std::vector<uint64_t> Transpose(const std::vector<uint64_t>& rows, int width, int height)
{
    const size_t wordsPerRow = WordsFor(width);
    const size_t wordsPerColumn = WordsFor(height);
    std::vector<uint64_t> columns(wordsPerColumn * width);
    for (int top = 0; top < height; top += kWordBits) {
        for (int left = 0; left < width; left += kWordBits) {
            std::array<uint64_t, kWordBits> square{};
            uint64_t anyInk = 0;
            for (int y = top; y < std::min(top + kWordBits, height); ++y)
                anyInk |= square[y - top] = rows[y * wordsPerRow + left / kWordBits];
            if (anyInk == 0)
                continue;
            TransposeSquare(square);
            for (int x = left; x < std::min(left + kWordBits, width); ++x)
                columns[x * wordsPerColumn + top / kWordBits] = square[x - left];
        }
    }
    return columns;
}

} // namespace

void CRunLines::Build(std::span<const uint64_t> bits, int lineCount, int length)
{
    m_lineCount = lineCount;
    m_length = length;
    m_runs.clear();
    m_inkBefore.clear();
    m_lineStarts.assign(1, 0);
    m_blockRuns.resize(static_cast<size_t>((length >> kBlockShift) + 1) * lineCount);
    const size_t wordsPerLine = WordsFor(length);
    for (int line = 0; line < lineCount; ++line)
        AppendLine(line, bits.subspan(line * wordsPerLine, wordsPerLine));
}

void CRunLines::AppendLine(int line, std::span<const uint64_t> words)
{
    static_assert(1 << kBlockShift == kWordBits);
    int ink = 0;
    int start = -1;
    const auto closeRun = [&](int end) {
        m_runs.push_back({static_cast<int16_t>(start), static_cast<int16_t>(end)});
        m_inkBefore.push_back(static_cast<uint16_t>(ink));
        ink += end - start;
        start = -1;
    };

    for (size_t block = 0; block <= static_cast<size_t>(m_length >> kBlockShift); ++block) {
        m_blockRuns[block * m_lineCount + line] = static_cast<uint32_t>(m_runs.size());
        const uint64_t word = block < words.size() ? words[block] : 0;
        uint64_t changes = word ^ (word >> 1 | uint64_t{start >= 0} << 63);
        while (changes != 0) {
            const int bit = std::countl_zero(changes);
            changes ^= uint64_t{1} << (63 - bit);
            const int position = static_cast<int>(block) * kWordBits + bit;
            if (start < 0)
                start = position;
            else
                closeRun(position);
        }
    }
    start = kBeyondPage;
    closeRun(kBeyondPage);
    m_lineStarts.push_back(static_cast<uint32_t>(m_runs.size()));
}

std::span<const TInkRun> CRunLines::Runs(int line) const
{
    if (!HasLine(line))
        return {};
    return {&m_runs[m_lineStarts[line]], m_lineStarts[line + 1] - m_lineStarts[line] - 1};
}

void CRunLines::Project(int firstLine, int endLine, int from, int to, TProfile& profile) const
{
    const int64_t size = int64_t{endLine} - firstLine;
    profile.origin = firstLine;
    profile.min = profile.max = profile.mean = 0;
    profile.counts.assign(size > 0 && size <= kMaxProfileSize && from < to ? size : 0, 0);
    from = std::max(from, 0);
    to = std::min(to, m_length);
    if (profile.counts.empty() || from >= to)
        return;

    int64_t sum = 0;
    int least = firstLine < 0 || endLine > m_lineCount ? 0 : to - from;
    int most = 0;
    for (int line = std::max(firstLine, 0), end = std::min(endLine, m_lineCount); line < end; ++line) {
        const int count = InkBefore(line, to) - InkBefore(line, from);
        profile.counts[line - firstLine] = count;
        sum += count;
        least = std::min(least, count);
        most = std::max(most, count);
    }
    profile.min = least;
    profile.max = most;
    profile.mean = static_cast<int>((sum + size / 2) / size);
}

bool CRunLengthImage::Rebuild(const CImage& image)
{
    if (image.Width() > kMaxSide || image.Height() > kMaxSide) {
        *this = {};
        return false;
    }
    const std::vector<uint64_t> rows = PackRows(image);
    m_rows.Build(rows, image.Height(), image.Width());
    m_columns.Build(Transpose(rows, image.Width(), image.Height()), image.Width(), image.Height());
    return true;
}

int CRunLengthImage::CountInk(const TRect& window) const
{
    int ink = 0;
    for (int row = std::max(window.top, 0); row < std::min(window.bottom, Height()); ++row)
        ink += CountRowInk(row, window.left, window.right);
    return ink;
}

void CRunLengthImage::RowProjection(const TRect& window, TProfile& profile) const
{
    m_rows.Project(window.top, window.bottom, window.left, window.right, profile);
}

void CRunLengthImage::ColumnProjection(const TRect& window, TProfile& profile) const
{
    m_columns.Project(window.left, window.right, window.top, window.bottom, profile);
}

TProfile CRunLengthImage::RowProjection(const TRect& window) const
{
    TProfile profile;
    RowProjection(window, profile);
    return profile;
}

TProfile CRunLengthImage::ColumnProjection(const TRect& window) const
{
    TProfile profile;
    ColumnProjection(window, profile);
    return profile;
}

TRect CRunLengthImage::ClampRect(const TRect& rect) const
{
    return {std::max(rect.left, 0), std::max(rect.top, 0), std::clamp(rect.right, 0, Width()),
            std::clamp(rect.bottom, 0, Height())};
}

bool CRunLengthImage::ClipToPage(TRect& rect) const
{
    if (rect.IsEmpty())
        return false;
    rect = {std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, Width()),
            std::min(rect.bottom, Height())};
    return !rect.IsEmpty();
}

bool CRunLengthImage::InflateRectInPage(TRect& rect, int dx, int dy) const
{
    const TRect inflated = rect.Inflated(dx, dy);
    rect = inflated;
    ClipToPage(rect);
    return rect == inflated;
}

} // namespace notavio
