#include "ocr/glyphs/feature_extractor.h"

#include "ocr/glyphs/glyph_picture.h"

#include <algorithm>
#include <vector>

namespace notavio {

namespace {

enum Direction { Vertical, Horizontal, Falling, Rising, DirectionCount };

constexpr int kMaxAspect = 99;
constexpr int kBlocksPerSide = 4;
constexpr int kBlockSize = kGridSize / kBlocksPerSide;
constexpr int kEdgeBandWidth = 8;
constexpr int kProfileBandWidth = 4;

// The run maps have a blank border, so that every cell has all its neighbours.
constexpr int kMapStride = kGridSize + 2;
constexpr std::array<int, DirectionCount> kMapSteps = {kMapStride, 1, kMapStride + 1, kMapStride - 1};

struct TInkCell {
    std::uint8_t x;
    std::uint8_t y;
    std::uint16_t mapIndex;
};

std::vector<TInkCell> ListInk(const TGlyphGrid& grid)
{
    std::vector<TInkCell> ink;
    ink.reserve(kGridSize * kGridSize / 2);
    for (std::uint8_t y = 0; y < kGridSize; ++y) {
        for (std::uint8_t x = 0; x < kGridSize; ++x) {
            if (grid[y][x])
                ink.push_back({x, y, static_cast<std::uint16_t>((y + 1) * kMapStride + x + 1)});
        }
    }
    return ink;
}

// For every ink cell, the length of the run through it in one direction.
struct TRunMap {
    std::array<std::uint8_t, kMapStride * kMapStride> lengths{};
    int runCount = 0;
};

void MeasureRuns(const std::vector<TInkCell>& ink, int step, TRunMap& map)
{
    std::uint8_t* const lengths = map.lengths.data();
    int runCount = 0;
    for (const TInkCell& cell : ink) {
        const int before = lengths[cell.mapIndex - step];
        lengths[cell.mapIndex] = static_cast<std::uint8_t>(before + 1);
        runCount += before == 0;
    }
    for (auto cell = ink.rbegin(); cell != ink.rend(); ++cell)
        lengths[cell->mapIndex] = std::max(lengths[cell->mapIndex], lengths[cell->mapIndex + step]);
    map.runCount = runCount;
}

void Set(TFeatures& features, int feature, int value)
{
    features[feature] = static_cast<std::int16_t>(value);
}

struct TStrokeSums {
    int longestRun[DirectionCount] = {};
    int blockRuns[kBlocksPerSide][kBlocksPerSide][DirectionCount] = {}; // [column][row]
    int rowBandCells[kBlocksPerSide][DirectionCount] = {};
    int columnBandCells[kBlocksPerSide][DirectionCount] = {};
    int blockInk[kBlocksPerSide][kBlocksPerSide] = {}; // [row][column]
};

TStrokeSums SumStrokes(const std::vector<TInkCell>& ink, const std::array<TRunMap, DirectionCount>& maps)
{
    TStrokeSums sums;
    for (const TInkCell& cell : ink) {
        const int column = cell.x / kBlockSize;
        const int row = cell.y / kBlockSize;
        int strokeDirection = Vertical;
        int strokeLength = 0;
        for (int direction = 0; direction < DirectionCount; ++direction) {
            const int length = maps[direction].lengths[cell.mapIndex];
            sums.blockRuns[column][row][direction] += length;
            sums.longestRun[direction] = std::max(sums.longestRun[direction], length);
            if (length > strokeLength) {
                strokeLength = length;
                strokeDirection = direction;
            }
        }
        ++sums.rowBandCells[row][strokeDirection];
        ++sums.columnBandCells[column][strokeDirection];
        ++sums.blockInk[row][column];
    }
    return sums;
}

void WriteShares(const int (&cells)[DirectionCount], int first, TFeatures& features)
{
    const int ink = cells[Vertical] + cells[Horizontal] + cells[Falling] + cells[Rising];
    for (int direction = 0; direction < DirectionCount && ink > 0; ++direction)
        Set(features, first + direction, RoundByDigits(100.0 * (static_cast<double>(cells[direction]) / ink)));
}

void WriteStrokeFeatures(const std::vector<TInkCell>& ink, TFeatures& features)
{
    std::array<TRunMap, DirectionCount> maps;
    for (int direction = 0; direction < DirectionCount; ++direction)
        MeasureRuns(ink, kMapSteps[direction], maps[direction]);
    Set(features, kRowRunCountFeature, maps[Horizontal].runCount);
    Set(features, kColumnRunCountFeature, maps[Vertical].runCount);

    const TStrokeSums sums = SumStrokes(ink, maps);
    constexpr double kBlockArea = kBlockSize * kBlockSize;
    for (int direction = 0; direction < DirectionCount; ++direction)
        Set(features, kLongestRunFeatures + direction, sums.longestRun[direction]);
    for (int outer = 0; outer < kBlocksPerSide; ++outer) {
        WriteShares(sums.rowBandCells[outer], kRowShareFeatures + outer * DirectionCount, features);
        WriteShares(sums.columnBandCells[outer], kColumnShareFeatures + outer * DirectionCount, features);
        for (int inner = 0; inner < kBlocksPerSide; ++inner) {
            const int block = outer * kBlocksPerSide + inner;
            Set(features, kDensityFeatures + block, RoundByDigits(100.0 * (sums.blockInk[outer][inner] / kBlockArea)));
            for (int direction = 0; direction < DirectionCount; ++direction) {
                Set(features, kBlockRunFeatures + block * DirectionCount + direction,
                    RoundByDigits(sums.blockRuns[outer][inner][direction] / kBlockArea));
            }
        }
    }
}

void WriteProfiles(const std::vector<TInkCell>& ink, TFeatures& features)
{
    std::fill(features.begin() + kTopEdgeFeatures, features.begin() + kColumnProfileFeatures, kGridSize);
    const auto lower = [&](int first, int along, int distance) {
        const int feature = first + along / kEdgeBandWidth;
        Set(features, feature, std::min<int>(features[feature], distance));
    };
    for (const TInkCell& cell : ink) {
        lower(kTopEdgeFeatures, cell.x, cell.y);
        lower(kBottomEdgeFeatures, cell.x, kGridSize - 1 - cell.y);
        lower(kLeftEdgeFeatures, cell.y, cell.x);
        lower(kRightEdgeFeatures, cell.y, kGridSize - 1 - cell.x);
        ++features[kColumnProfileFeatures + cell.x / kProfileBandWidth];
        ++features[kRowProfileFeatures + cell.y / kProfileBandWidth];
    }
    for (int feature = kColumnProfileFeatures; feature < kFeatureCount; ++feature)
        Set(features, feature, features[feature] / kProfileBandWidth);
}

} // namespace

int GetFeatureMaximum(int feature)
{
    constexpr int kGridDiagonal = 91;
    if (feature == kAspectFeature)
        return kMaxAspect;
    if (feature < kRowShareFeatures)
        return (feature - kLongestRunFeatures) % DirectionCount < Falling ? kGridSize : kGridDiagonal;
    if (feature < kRowRunCountFeature)
        return 100;
    return feature < kTopEdgeFeatures ? kGridSize * kGridSize / 2 : kGridSize;
}

TFeatures CFeatureExtractor::GetFeatures(const CPictureInterface& picture)
{
    TFeatures features{};
    Set(features, kAspectFeature, std::min(kMaxAspect, 10 * picture.GetHeight() / picture.GetWidth()));
    const std::vector<TInkCell> ink = ListInk(picture.GetGrid());
    WriteStrokeFeatures(ink, features);
    WriteProfiles(ink, features);
    return features;
}

} // namespace notavio
