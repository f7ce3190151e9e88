// Connected patches of ink, the raw material of letters. Boxes are in the pixels of the image they came from.
#pragma once

#include "base/geometry.h"
#include "images/image.h"

#include <climits>
#include <optional>
#include <vector>

namespace notavio {

// Anything larger is music, a rule or a picture.
constexpr int kMaxGlyphWidth = 350;
constexpr int kMaxGlyphHeight = 250;

constexpr int kNoDots = -1;
constexpr int kIsDotPair = 0;

struct TGlyphComponent {
    TRect box;
    CImage image; // of the box's size, holding this component's ink alone
    int pixelCount = 0;
    // kIsDotPair on the two dots of an umlaut; on the letter below, the distance from their top to its top.
    int dotsOffset = kNoDots;

    // What the segmenter learns about the neighbourhood.
    int leftGap = INT_MAX;
    int belowGap = INT_MAX;
    std::optional<bool> solid;

    void Merge(const TGlyphComponent& other);
};

// The 8-connected components of glyph size, in the reading order of their first pixels.
std::vector<TGlyphComponent> LabelComponents(const CImage& image);

bool IsTinyComponent(const TGlyphComponent& component);

} // namespace notavio
