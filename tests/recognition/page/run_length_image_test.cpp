#include "recognition/page/run_length_image.h"

#include "images/image.h"
#include "recognition/page/profile_analysis.h"

#include <gmock/gmock.h>

#include <random>

namespace notavio {
namespace {

using testing::ElementsAre;

CImage RandomImage(int width, int height)
{
    std::mt19937 random(width);
    CImage image(width, height);
    for (int blot = 0; blot < 60; ++blot) {
        const int x = static_cast<int>(random() % (width + 20)) - 20;
        const int y = static_cast<int>(random() % (height + 20)) - 20;
        image.FillRect({x, y, x + static_cast<int>(random() % 70), y + static_cast<int>(random() % 70)}, blot % 2 == 0);
    }
    return image;
}

template <class TPixel>
void ExpectRun(const TRun& run, int position, int length, TPixel pixel)
{
    int start = position;
    int end = position;
    while (start > 0 && pixel(start - 1) == pixel(position))
        --start;
    while (end < length && pixel(end) == pixel(position))
        ++end;
    ASSERT_EQ(std::tuple(run.start, run.end, run.ink), std::tuple(start, end, pixel(position)));
}

TEST(RunLengthImage, RunsAgreeWithThePixelsAroundWordBoundaries)
{
    for (const auto& [width, height] : {TSize{1, 1}, TSize{63, 65}, TSize{64, 128}, TSize{130, 64}}) {
        for (const bool inverted : {false, true}) {
            CImage image = RandomImage(width, height);
            if (inverted)
                image.Invert();
            const CRunLengthImage runs(image);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    ExpectRun(runs.FindRowRun(x, y), x, width, [&](int at) { return image.GetPixel(at, y); });
                    ExpectRun(runs.FindColumnRun(x, y), y, height, [&](int at) { return image.GetPixel(x, at); });
                }
            }
        }
    }
}

TEST(RunLengthImage, ProjectionsCountPaperBeyondThePage)
{
    const CImage image = RandomImage(128, 100);
    const CRunLengthImage runs(image);
    for (const TRect& window :
         {TRect{0, 0, 128, 100}, TRect{60, 3, 70, 66}, TRect{-9, -4, 140, 30}, TRect{130, 0, 140, 9}}) {
        const TProfile rows = runs.RowProjection(window);
        const TProfile columns = runs.ColumnProjection(window);
        for (int y = window.top; y < window.bottom; ++y)
            ASSERT_EQ(rows.At(y), image.Crop({window.left, y, window.right, y + 1}).CountInk());
        for (int x = window.left; x < window.right; ++x)
            ASSERT_EQ(columns.At(x), image.Crop({x, window.top, x + 1, window.bottom}).CountInk());
        EXPECT_EQ(rows.min, std::ranges::min(rows.counts));
        EXPECT_EQ(columns.max, std::ranges::max(columns.counts));
        EXPECT_EQ(rows.mean, (rows.Sum() + rows.Size() / 2) / rows.Size());
    }
    EXPECT_EQ(runs.RowProjection({5, 5, 5, 20}).Size(), 0);
    EXPECT_EQ(runs.FindRowRun(128, 0).start, 128);
    EXPECT_EQ(runs.FindRowRun(5, 100).end, 0);
}

TEST(RunLengthImage, BoxesGrowOverAdjoiningInk)
{
    CImage image(100, 100);
    image.FillRect({20, 30, 60, 50}, true);
    image.FillRect({30, 50, 32, 70}, true);
    const CRunLengthImage runs(image);

    TRect box{35, 35, 40, 40};
    runs.ExtendToBlankColumns(box);
    EXPECT_EQ(box, (TRect{20, 35, 59, 40}));
    runs.ExtendDown(box, 5);
    EXPECT_EQ(box.bottom, 49) << "the thin tail does not count";

    box = {35, 35, 40, 40};
    EXPECT_FALSE(runs.GrowToMinSize(box, 30));
    EXPECT_EQ(box, (TRect{29, 30, 59, 60}));
    EXPECT_TRUE(runs.GrowToMinSize(box, 60));

    box = {2, 10, 20, 20};
    EXPECT_FALSE(runs.InflateRectInPage(box, 3, 3));
    EXPECT_EQ(box, (TRect{0, 7, 23, 23}));
}

TEST(ProfileAnalysis, HistogramsAndTheirPeak)
{
    EXPECT_THAT(CumulativeProfileHistogram({10, {0, 3, 1}}, 4, 10, 13), ElementsAre(3, 2, 1, 1));

    TProfile staff;
    staff.counts.insert(staff.counts.end(), 500, 0);
    staff.counts.insert(staff.counts.end(), 300, 10);
    staff.counts.insert(staff.counts.end(), 40, 30);
    EXPECT_EQ(FindProfilePeak(ProfileHistogram(staff, 90), 20), 11);

    const TProfile few{0, {40, 40, 40, 40, 40}};
    EXPECT_NEAR(FindProfilePeak(ProfileHistogram(few, 90), 20).value(), 40, 1);
    EXPECT_EQ(FindProfilePeak(ProfileHistogram({0, {0, 1, 0}}, 90), 20), std::nullopt);
}

TEST(ProfileAnalysis, FitsIncludeTheOrigin)
{
    const TCurveFit line = FitLine(std::vector{9, 5, 5, 5}, 1);
    EXPECT_EQ(std::tuple(line.pointCount, line.b, line.c, line.residual), std::tuple(4, 1.5f, 1.5f, 1.3125f));

    const TCurveFit parabola = FitParabola(std::vector{0, 5, 14, 27, 44, 0, 99}, 1);
    EXPECT_NEAR(parabola.a, 2, 1e-4);
    EXPECT_NEAR(parabola.b, 3, 1e-4);
    EXPECT_EQ(FitLine(std::vector{5, 0, 5, 5}, 1).pointCount, 0);
}

} // namespace
} // namespace notavio
