// One page as a file holds it: black and white, grey or colour, with its resolution.

#pragma once

#include "images/image.h"
#include "images/pixel_image.h"

#include <variant>

namespace notavio {

// In dots per inch. Files that count in metres or centimetres are converted as they are read and written.
struct TResolution {
    int x = 200;
    int y = 200;

    int Mean() const { return (x + y + 1) / 2; }
    bool operator==(const TResolution&) const = default;
};

constexpr double kInchesPerMetre = 1 / 0.0254;

// The nearest whole resolution, or `otherwise` for a value that no scanner could have given.
int PlausibleDpi(double dpi, int otherwise);

// Whether a size that a file claims is one that we are prepared to allocate.
bool IsPlausiblePageSize(std::int64_t width, std::int64_t height);

struct DibImage {
    std::variant<CImage, CGreyImage, CColourImage> pixels;
    TResolution resolution;

    TSize Size() const;
    bool IsBilevel() const { return std::holds_alternative<CImage>(pixels); }
    bool operator==(const DibImage&) const = default;
};

} // namespace notavio
