#include "images/gear.h"
#include "images/rotation.h"

#include "tests/images/pictures.h"

#include <gtest/gtest.h>

namespace notavio {
namespace {

TEST(Image, RunsAreFoundAcrossWordsAndNeverInThePadding)
{
    CImage image(130, 1);
    image.FillRect({60, 0, 129, 1}, true);
    EXPECT_EQ(image.FindInRow(0, 0, true), 60);
    EXPECT_EQ(image.FindInRow(61, 0, false), 129);
    EXPECT_EQ(image.FindInRow(129, 0, true), 130);

    image.Invert();
    EXPECT_EQ(image.CountInk(), 61);
}

TEST(Image, CropAndPasteKeepToTheEdges)
{
    CImage image = Picture({"###", "#.#"});
    EXPECT_EQ(image.Crop({1, -1, 4, 2}), Picture({"...", "##.", ".#."}));
    image.Paste(1, 1, Picture({"#.#", "###"}));
    EXPECT_EQ(image, Picture({"###", "##."}));
}

TEST(Conversion, TheThresholdLiesJustAboveTheInk)
{
    CGreyImage grey(10, 1, 220);
    EXPECT_EQ(ComputeThreshold(grey), 20);

    grey.SetPixel(0, 0, 40);
    grey.SetPixel(1, 0, 60);
    grey.SetPixel(2, 0, 200);
    EXPECT_EQ(ComputeThreshold(grey), 80);
    EXPECT_EQ(BinarizeImage(grey, 60), Picture({"#........."}));
}

TEST(Conversion, AReducedPageShowsTheShareOfInk)
{
    const CGreyImage grey = ScaleBilevelToGrey(Picture({"###...", "##...."}), {3, 1});
    EXPECT_EQ(std::vector(grey.Row(0).begin(), grey.Row(0).end()), (std::vector<std::uint8_t>{0, 192, 255}));
}

TEST(Rotation, QuarterTurnsAreExactAndTakeTheResolutionAlong)
{
    const DibImage upright{Picture({"###", "#.."}), {300, 200}};
    const std::pair<double, DibImage> cases[] = {
        {450, {Picture({"#.", "#.", "##"}), {200, 300}}},
        {-90, {Picture({"##", ".#", ".#"}), {200, 300}}},
        {-180, {Picture({"..#", "###"}), {300, 200}}},
        {360, upright},
    };
    for (const auto& [degrees, expected] : cases) {
        DibImage page = upright;
        RotateImageInPlace(page, degrees);
        EXPECT_EQ(page, expected) << degrees;
    }
}

TEST(Rotation, AFreeTurnGoesCounterClockwiseOntoALargerPage)
{
    CImage image(100, 50);
    image.FillRect({90, 20, 100, 30}, true);
    DibImage page{image};
    RotateImageInPlace(page, 30);
    EXPECT_EQ(page.Size(), (TSize{112, 93}));
    EXPECT_EQ(std::get<CImage>(page.pixels).Crop({93, 22, 97, 26}).CountInk(), 16);
}

TEST(Rotation, ShearsTurnClockwiseWithoutLosingInk)
{
    CImage image(201, 201);
    image.FillRect({178, 98, 183, 103}, true);
    const std::pair<double, TPoint> cases[] = {{0, {180, 100}}, {5, {180, 107}}, {-5, {180, 93}}, {179, {20, 101}}};
    for (const auto& [degrees, centre] : cases) {
        const CImage turned = ThreeShearRotate(image, degrees);
        EXPECT_TRUE(turned.GetPixel(centre.x, centre.y)) << degrees;
        EXPECT_EQ(turned.CountInk(), 25) << degrees;
    }
}

TEST(Gear, ANegativeIsTurnedIntoAPositive)
{
    CGear gear;
    gear.SetImage({Picture({"###."})});
    EXPECT_EQ(gear.GetImage(), Picture({"...#"}));
    gear.SetImage({Picture({"##.."})});
    EXPECT_EQ(gear.GetImage(), Picture({"##.."}));
}

} // namespace
} // namespace notavio
