#include "images/rotation.h"

#include <cmath>
#include <numbers>

namespace notavio {

namespace {

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

// Into the range above -180 and up to 180.
double NormalizeAngle(double degrees)
{
    const double angle = std::remainder(degrees, 360);
    return angle == -180 ? 180 : angle;
}

CImage BlankLike(const CImage&, TSize size)
{
    return {size.width, size.height};
}

CGreyImage BlankLike(const CGreyImage&, TSize size)
{
    return {size.width, size.height, kWhiteLevel};
}

CColourImage BlankLike(const CColourImage&, TSize size)
{
    return {size.width, size.height, {kWhiteLevel, kWhiteLevel, kWhiteLevel}};
}

// A picture whose pixel (x, y) is the source's at sourceOf(x, y).
template <class Image, class Mapping>
Image Resample(const Image& source, TSize size, Mapping sourceOf)
{
    Image result = BlankLike(source, size);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            if (const TPoint from = sourceOf(x, y); source.Bounds().Contains(from))
                result.SetPixel(x, y, source.GetPixel(from.x, from.y));
    return result;
}

template <class Image>
Image Rotate90(const Image& source)
{
    const auto [width, height] = source.Bounds().Size();
    return Resample(source, {height, width}, [last = width - 1](int x, int y) { return TPoint{last - y, x}; });
}

template <class Image>
Image RotateMinus90(const Image& source)
{
    const auto [width, height] = source.Bounds().Size();
    return Resample(source, {height, width}, [last = height - 1](int x, int y) { return TPoint{y, last - x}; });
}

template <class Image>
Image Rotate180(const Image& source)
{
    const TPoint last{source.Width() - 1, source.Height() - 1};
    return Resample(source, source.Bounds().Size(), [last](int x, int y) { return last - TPoint{x, y}; });
}

// Looks up where each new pixel comes from. Sending each old pixel forward instead would leave pinholes in the ink.
template <class Image>
Image RotateBackward(const Image& source, double degrees)
{
    const double cos = std::cos(Radians(degrees));
    const double sin = std::sin(Radians(degrees));
    const TSize size{int(source.Height() * std::abs(sin) + source.Width() * std::abs(cos) + 0.5),
                     int(source.Width() * std::abs(sin) + source.Height() * std::abs(cos) + 0.5)};
    return Resample(source, size, [&](int x, int y) {
        const int dx = x - size.width / 2;
        const int dy = y - size.height / 2;
        return source.Bounds().Center() +
               TPoint{int(std::lround(cos * dx - sin * dy)), int(std::lround(sin * dx + cos * dy))};
    });
}

template <class Image>
Image Rotate(const Image& source, double angle)
{
    if (angle == 90)
        return Rotate90(source);
    if (angle == -90)
        return RotateMinus90(source);
    if (angle == 180)
        return Rotate180(source);
    return angle == 0 ? source : RotateBackward(source, angle);
}

// Moves the rows above the middle to the right by `slope` pixels for each row of distance, the others to the left.
CImage ShearRows(const CImage& source, double slope)
{
    CImage result(source.Width(), source.Height());
    for (int y = 0; y < source.Height(); ++y) {
        const int aboveMiddle = source.Height() - 1 - y - source.Height() / 2;
        result.Paste(int(std::lround(aboveMiddle * slope)), y, source.Crop({0, y, source.Width(), y + 1}));
    }
    return result;
}

// Moves the columns left of the middle up, the others down; neighbours that move alike go as one strip.
CImage ShearColumns(const CImage& source, double slope)
{
    const auto lift = [&](int x) { return int(std::lround((source.Width() / 2 - x) * slope)); };
    CImage result(source.Width(), source.Height());
    for (int left = 0, right = 0; left < source.Width(); left = right) {
        while (right < source.Width() && lift(right) == lift(left))
            ++right;
        result.Paste(left, -lift(left), source.Crop({left, 0, right, source.Height()}));
    }
    return result;
}

} // namespace

void RotateImageInPlace(DibImage& page, double degrees)
{
    const double angle = NormalizeAngle(degrees);
    std::visit([angle](auto& image) { image = Rotate(image, angle); }, page.pixels);
    if (std::abs(angle) == 90)
        std::swap(page.resolution.x, page.resolution.y);
}

CImage ThreeShearRotate(const CImage& image, double degrees)
{
    // The shears grow without bound towards a half turn, so that much is taken exactly.
    const double angle = NormalizeAngle(degrees);
    if (std::abs(angle) > 90)
        return ThreeShearRotate(Rotate180(image), angle - 180);

    const double rowSlope = std::tan(Radians(angle) / 2);
    return ShearRows(ShearColumns(ShearRows(image, rowSlope), std::sin(Radians(angle))), rowSlope);
}

void FlipTopToBottom(DibImage& page)
{
    const TSize size = page.Size();
    const auto mirrored = [size](int x, int y) { return TPoint{x, size.height - 1 - y}; };
    std::visit([&](auto& image) { image = Resample(image, size, mirrored); }, page.pixels);
}

} // namespace notavio
