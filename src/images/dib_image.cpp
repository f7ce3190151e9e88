#include "images/dib_image.h"

#include <cmath>

namespace notavio {

int PlausibleDpi(double dpi, int otherwise)
{
    constexpr double kHighestDpi = 9600;
    return dpi >= 1 && dpi <= kHighestDpi ? static_cast<int>(std::lround(dpi)) : otherwise;
}

bool IsPlausiblePageSize(std::int64_t width, std::int64_t height)
{
    constexpr std::int64_t kLongestSide = 32000;
    constexpr std::int64_t kMostPixels = 150'000'000; // an A4 page at 1200 dpi has 139 million
    return width > 0 && height > 0 && width <= kLongestSide && height <= kLongestSide && width * height <= kMostPixels;
}

TSize DibImage::Size() const
{
    return std::visit([](const auto& image) { return image.Bounds().Size(); }, pixels);
}

} // namespace notavio
