#include "images/conversion.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace notavio {

namespace {

constexpr int kLevelCount = 256;
using THistogram = std::array<std::int64_t, kLevelCount>;

THistogram CountLevels(const CGreyImage& grey)
{
    // Nearly all of a page has one level, and a single counter would wait for itself on every pixel.
    constexpr int kLanes = 4;
    std::array<THistogram, kLanes> lanes{};
    for (int y = 0; y < grey.Height(); ++y) {
        const std::uint8_t* row = grey.Row(y).data();
        for (int x = 0; x < grey.Width(); ++x)
            ++lanes[x % kLanes][row[x]];
    }
    THistogram counts{};
    for (const THistogram& lane : lanes)
        std::ranges::transform(counts, lane, counts.begin(), std::plus());
    return counts;
}

// The last dark level of the split into dark and light whose two means correlate best with the picture. That
// correlation grows with the variance between the two classes, which is cheaper to find.
int FindBestSplit(const THistogram& counts)
{
    double totalCount = 0;
    double totalSum = 0;
    for (int level = 0; level < kLevelCount; ++level) {
        totalCount += counts[level];
        totalSum += double(level) * counts[level];
    }

    int bestLevel = 0;
    double bestVariance = 0;
    double darkCount = 0;
    double darkSum = 0;
    for (int level = 0; level < kLevelCount; ++level) {
        darkCount += counts[level];
        darkSum += double(level) * counts[level];
        const double lightCount = totalCount - darkCount;
        if (darkCount == 0 || lightCount == 0)
            continue;
        const double contrast = (totalSum - darkSum) / lightCount - darkSum / darkCount;
        const double variance = darkCount * lightCount * contrast * contrast;
        if (variance > bestVariance) {
            bestVariance = variance;
            bestLevel = level;
        }
    }
    return bestLevel;
}

// Adds one to each column's count where row y holds ink.
void AddRowInk(const CImage& image, int y, std::vector<int>& columnInk)
{
    for (int x = image.FindInRow(0, y, true); x < image.Width(); x = image.FindInRow(x, y, true))
        for (const int end = image.FindInRow(x, y, false); x < end; ++x)
            ++columnInk[x];
}

// The source pixels [first, second) behind one scaled pixel; at least one.
std::pair<int, int> SourceSpan(int index, int scaledLength, int sourceLength)
{
    const int first = Scale(index, sourceLength, scaledLength);
    return {first, std::max(Scale(index + 1, sourceLength, scaledLength), first + 1)};
}

} // namespace

CGreyImage ConvertRgbImageToGrey(const CColourImage& colour)
{
    CGreyImage grey(colour.Width(), colour.Height());
    for (int y = 0; y < colour.Height(); ++y)
        std::ranges::transform(colour.Row(y), grey.Row(y).begin(),
                               [](TRgb pixel) { return (pixel[0] + pixel[1] + pixel[2]) / 3; });
    return grey;
}

int ComputeThreshold(const CGreyImage& grey)
{
    constexpr int kLeanTowardsInk = 20;
    return std::min(FindBestSplit(CountLevels(grey)) + kLeanTowardsInk, kWhiteLevel - 1);
}

CImage BinarizeImage(const CGreyImage& grey, int threshold)
{
    CImage image(grey.Width(), grey.Height());
    std::vector<std::uint8_t> packed((grey.Width() + 7) / 8);
    for (int y = 0; y < grey.Height(); ++y) {
        const std::uint8_t* row = grey.Row(y).data();
        std::ranges::fill(packed, 0);
        for (int x = 0; x < grey.Width(); ++x)
            if (row[x] < threshold)
                packed[x >> 3] |= 0x80 >> (x & 7);
        image.SetRow(y, packed);
    }
    return image;
}

void ToBilevelInPlace(DibImage& page, const TThresholdChoice& chooseThreshold)
{
    if (const auto* colour = std::get_if<CColourImage>(&page.pixels))
        page.pixels = ConvertRgbImageToGrey(*colour);
    if (const auto* grey = std::get_if<CGreyImage>(&page.pixels)) {
        const int computed = ComputeThreshold(*grey);
        page.pixels = BinarizeImage(*grey, chooseThreshold ? chooseThreshold(computed) : computed);
    }
}

CGreyImage ScaleBilevelToGrey(const CImage& image, TSize size)
{
    CGreyImage grey(std::max(size.width, 0), std::max(size.height, 0), kWhiteLevel);
    if (image.IsEmpty())
        return grey;

    std::vector<int> columnInk(image.Width());
    for (int y = 0; y < grey.Height(); ++y) {
        const auto [top, bottom] = SourceSpan(y, size.height, image.Height());
        std::ranges::fill(columnInk, 0);
        for (int row = top; row < bottom; ++row)
            AddRowInk(image, row, columnInk);
        for (int x = 0; x < grey.Width(); ++x) {
            const auto [left, right] = SourceSpan(x, size.width, image.Width());
            const int ink = std::accumulate(columnInk.begin() + left, columnInk.begin() + right, 0);
            grey.SetPixel(x, y, kWhiteLevel - Scale(ink, kWhiteLevel, (right - left) * (bottom - top)));
        }
    }
    return grey;
}

CImage ScaledBilevelCopy(const CImage& image, TSize size, int threshold)
{
    return BinarizeImage(ScaleBilevelToGrey(image, size), threshold);
}

} // namespace notavio
