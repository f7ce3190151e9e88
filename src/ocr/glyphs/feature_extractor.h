// The 183 whole numbers that describe a glyph to every classifier. Lengths are grid cells, shares are percent.
// The trained tables are indexed by these positions: any change here needs a new training run.
#pragma once

#include <array>
#include <cstdint>

namespace notavio {

class CPictureInterface;

// Where each group starts. Directions always come as vertical, horizontal, falling diagonal, rising diagonal.
constexpr int kAspectFeature = 0;           // 10 x height / width of the glyph on the page, at most 99
constexpr int kLongestRunFeatures = 1;      // per direction
constexpr int kBlockRunFeatures = 5;        // mean run length per direction in 4 x 4 blocks, column by column
constexpr int kRowShareFeatures = 69;       // share of each stroke direction in 4 bands of rows
constexpr int kColumnShareFeatures = 85;    // the same in 4 bands of columns
constexpr int kDensityFeatures = 101;       // ink in 4 x 4 blocks, row by row
constexpr int kRowRunCountFeature = 117;    // ink runs in all rows
constexpr int kColumnRunCountFeature = 118; // ink runs in all columns
constexpr int kTopEdgeFeatures = 119;       // paper between that edge and the ink, in 8 bands
constexpr int kBottomEdgeFeatures = 127;
constexpr int kLeftEdgeFeatures = 135;
constexpr int kRightEdgeFeatures = 143;
constexpr int kColumnProfileFeatures = 151; // mean ink per column in 16 bands
constexpr int kRowProfileFeatures = 167;    // mean ink per row in 16 bands
constexpr int kFeatureCount = 183;

using TFeatures = std::array<std::int16_t, kFeatureCount>;

// The nominal upper limit of a feature.
int GetFeatureMaximum(int feature);

class CFeatureExtractor {
public:
    static TFeatures GetFeatures(const CPictureInterface& picture);
};

} // namespace notavio
