#include "tools/train_ocr/sketch.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <array>
#include <memory>

namespace notavio {

namespace {

constexpr int kMargin = 5;

struct TGreyImage {
    int width;
    int height;
    std::vector<float> ink; // from 0 to 1
};

FT_Library GetRasterizer()
{
    thread_local const std::unique_ptr<FT_LibraryRec_, FT_Error (*)(FT_Library)> library = [] {
        FT_Library made = nullptr;
        FT_Init_FreeType(&made);
        return std::unique_ptr<FT_LibraryRec_, FT_Error (*)(FT_Library)>(made, FT_Done_FreeType);
    }();
    return library.get();
}

void Fill(TGreyImage& grey, TOutline shape)
{
    constexpr double kSubpixels = 64;
    std::vector<FT_Vector> points;
    for (const TPointF& point : shape.points)
        points.push_back({std::lround(point.x * kSubpixels), std::lround((grey.height - point.y) * kSubpixels)});
    FT_Outline outline{.n_contours = static_cast<short>(shape.contourEnds.size()),
                       .n_points = static_cast<short>(points.size()),
                       .points = points.data(),
                       .tags = shape.tags.data(),
                       .contours = shape.contourEnds.data()};

    std::vector<unsigned char> coverage(grey.ink.size());
    const FT_Bitmap bitmap{.rows = static_cast<unsigned>(grey.height),
                           .width = static_cast<unsigned>(grey.width),
                           .pitch = grey.width,
                           .buffer = coverage.data(),
                           .num_grays = 256,
                           .pixel_mode = FT_PIXEL_MODE_GRAY};
    FT_Outline_Get_Bitmap(GetRasterizer(), &outline, &bitmap);
    for (std::size_t index = 0; index < coverage.size(); ++index)
        grey.ink[index] = std::min(1.0F, grey.ink[index] + coverage[index] / 255.0F);
}

// The margin is blank, so running over the end of a row does no harm.
void Blur(TGreyImage& grey, double radius)
{
    const float near = static_cast<float>(std::exp(-0.5 / (radius * radius)));
    const float far = near * near * near * near;
    const float sum = 1 + 2 * near + 2 * far;
    for (const std::size_t step : {1, grey.width}) {
        const std::vector<float> sharp = grey.ink;
        for (std::size_t at = 2 * step; at + 2 * step < sharp.size(); ++at) {
            grey.ink[at] = (sharp[at] + near * (sharp[at - step] + sharp[at + step]) +
                            far * (sharp[at - 2 * step] + sharp[at + 2 * step])) /
                           sum;
        }
    }
}

CImage Scan(TGreyImage grey, CRandom& random)
{
    const bool isWorn = random.Chance(0.65);
    const double threshold = random.Between(isWorn ? 0.3 : 0.25, isWorn ? 0.55 : 0.6);
    const double speckle = isWorn ? random.Between(0.0, 0.07) : 0.0;
    if (isWorn)
        Blur(grey, random.Between(0.3, 0.9));

    CImage image(grey.width, grey.height);
    for (int y = 0; y < grey.height; ++y) {
        for (int x = 0; x < grey.width; ++x) {
            const float ink = grey.ink[y * grey.width + x];
            if (ink > 0.02 && ink + speckle * random.Noise() > threshold)
                image.SetPixel(x, y, true);
        }
    }
    return image;
}

} // namespace

CImage TPrint::Crop(const TRectF& box) const
{
    const auto round = [](double value) { return static_cast<int>(std::lround(value)); };
    return image.Crop(
        TRect{round(box.left), round(box.top), round(box.right), round(box.bottom)}.Moved(origin.x, origin.y));
}

void CSketch::Add(TOutline outline, TPointF at)
{
    outline.Move(at);
    if (!outline.points.empty())
        m_shapes.push_back(std::move(outline));
}

void CSketch::AddPolygon(std::vector<TPointF> corners)
{
    const std::size_t count = corners.size();
    Add({std::move(corners), std::vector<char>(count, FT_CURVE_TAG_ON), {static_cast<short>(count - 1)}});
}

void CSketch::AddRect(const TRectF& rect)
{
    AddPolygon({{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}});
}

void CSketch::AddStroke(TPointF from, TPointF to, double thickness)
{
    const TPointF half{0, thickness / 2};
    AddPolygon({from - half, to - half, to + half, from + half});
}

void CSketch::AddArc(TPointF from, TPointF to, double rise, double thickness)
{
    constexpr int kSegments = 16;
    std::vector<TPointF> corners(2 * (kSegments + 1));
    for (int step = 0; step <= kSegments; ++step) {
        const double along = static_cast<double>(step) / kSegments;
        const double bulge = 4 * along * (1 - along);
        const TPointF middle = from + (to - from) * along - TPointF{0, rise * bulge};
        const TPointF half{0, thickness * (0.2 + 0.3 * bulge)};
        corners[step] = middle - half;
        corners[corners.size() - 1 - step] = middle + half;
    }
    AddPolygon(std::move(corners));
}

void CSketch::Distort(double widening, double slant)
{
    for (TOutline& shape : m_shapes) {
        for (TPointF& point : shape.points)
            point.x = point.x * widening - point.y * slant;
    }
}

TPointF TPrint::ToImage(TPointF point) const
{
    return TPointF{point.x - point.y * skew, point.y + point.x * skew} + phase + ToReal(origin);
}

void CSketch::Add(const CSketch& other, TPointF at)
{
    for (TOutline shape : other.m_shapes)
        Add(std::move(shape), at);
}

TPrint CSketch::Print(CRandom& random, double maxSkew) const
{
    const double skew = random.Spread(maxSkew);
    const TPointF phase{random.Spread(0.5), random.Spread(0.5)};
    std::vector<TOutline> shapes = m_shapes;
    TRectF box;
    for (TOutline& shape : shapes) {
        for (TPointF& point : shape.points)
            point = TPointF{point.x - point.y * skew, point.y + point.x * skew} + phase;
        box = box.United(shape.GetBox());
    }

    const TPoint origin{kMargin - static_cast<int>(std::floor(box.left)),
                        kMargin - static_cast<int>(std::floor(box.top))};
    TGreyImage grey{static_cast<int>(box.Width()) + 2 * kMargin + 2, static_cast<int>(box.Height()) + 2 * kMargin + 2};
    grey.ink.resize(static_cast<std::size_t>(grey.width) * grey.height);
    for (TOutline& shape : shapes) {
        shape.Move(ToReal(origin));
        Fill(grey, std::move(shape));
    }
    return {Scan(std::move(grey), random), origin, skew, phase};
}

} // namespace notavio
