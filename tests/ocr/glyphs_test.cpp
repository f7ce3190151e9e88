#include "ocr/classifiers/letter_tree.h"
#include "ocr/glyphs/glyph_picture.h"
#include "ocr/glyphs/glyph_segmenter.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

using testing::ElementsAre;

CImage Draw(TSize size, std::initializer_list<TRect> blocks)
{
    CImage image(size.width, size.height);
    for (const TRect& block : blocks)
        image.FillRect(block, true);
    return image;
}

std::vector<TRect> SegmentBoxes(const CImage& image, std::vector<TRect> regions = {})
{
    CGlyphSegmenter segmenter;
    segmenter.SetRegions(std::move(regions));
    std::vector<TRect> boxes;
    for (const TGlyphLine& line : segmenter.Segment(image)) {
        for (const TGlyphComponent& glyph : line)
            boxes.push_back(glyph.box);
    }
    return boxes;
}

TEST(GlyphPicture, RoundsUpOnlyWellPastTheHalf)
{
    for (const auto& [value, rounded] : {std::pair{2.5, 2}, {2.55, 2}, {2.56, 3}, {0.9, 1}, {-2.7, -2}, {-31.5, -31}})
        EXPECT_EQ(RoundByDigits(value), rounded) << value;
}

TEST(GlyphPicture, CentresAndScalesTheInk)
{
    const CImage image = Draw({3, 3}, {{1, 1, 2, 2}});
    CNormalizedPictureInterface picture;
    picture.AttachNormalized(image, {1, 1, 2, 2});
    for (int x = 0; x < kGridSize; ++x)
        EXPECT_EQ(picture.GetGrid()[32][x], x >= 1 && x <= 49) << x;
}

TEST(GlyphPicture, TrimsThinRowsOffAWideGlyph)
{
    const CImage image = Draw({30, 30}, {{0, 0, 3, 30}, {0, 5, 30, 20}});
    CNormalizedPictureInterface picture;
    picture.AttachNormalized(image, image.Bounds());
    EXPECT_EQ(picture.GetWindow(), (TRect{0, 5, 30, 20}));
}

TEST(Features, DescribeAVerticalStroke)
{
    // Stretching a picture of 65 x 65 maps its pixels to the cells one to one.
    const CImage image = Draw({65, 65}, {{20, 8, 21, 48}});
    CNormalizedPictureInterfaceOld picture;
    picture.Attach(image);
    const TFeatures features = CFeatureExtractor::GetFeatures(picture);
    const auto group = [&](int first, int count) { return std::vector(&features[first], &features[first] + count); };

    EXPECT_THAT(group(kAspectFeature, 5), ElementsAre(10, 40, 1, 1, 1));
    EXPECT_THAT(group(kBlockRunFeatures + 16, 8), ElementsAre(1, 0, 0, 0, 2, 0, 0, 0));
    EXPECT_THAT(group(kColumnShareFeatures, 8), ElementsAre(0, 0, 0, 0, 100, 0, 0, 0));
    EXPECT_THAT(group(kDensityFeatures, 6), ElementsAre(0, 3, 0, 0, 0, 6));
    EXPECT_THAT(group(kRowRunCountFeature, 5), ElementsAre(40, 1, 64, 64, 8));
    EXPECT_THAT(group(kRightEdgeFeatures, 8), ElementsAre(64, 43, 43, 43, 43, 43, 64, 64));
    EXPECT_THAT(group(kColumnProfileFeatures + 4, 3), ElementsAre(0, 10, 0));
}

TEST(LetterTree, MeasuresTheExcessAgainstTheRoomLeft)
{
    const auto model = std::make_unique<TLetterModel>();
    model->ranges[0].highest[kTopEdgeFeatures] = 30;
    TFeatures features{};
    features[kTopEdgeFeatures] = 35;
    EXPECT_FALSE(CSVM(*model).IsOutsideTrainingRange(features, 0));
    features[kTopEdgeFeatures] = 41;
    EXPECT_TRUE(CSVM(*model).IsOutsideTrainingRange(features, 0));
}

TEST(Segmenter, JoinsDiagonalNeighboursAndDropsWhatIsNoGlyph)
{
    const CImage image = Draw({400, 100}, {{390, 90, 395, 95},
                                           {395, 95, 400, 100}, // touches the one before at a corner
                                           {0, 0, 351, 3},
                                           {0, 20, 350, 23},
                                           {10, 50, 12, 54}});
    EXPECT_THAT(SegmentBoxes(image), ElementsAre(TRect{0, 20, 350, 23}, TRect{390, 90, 400, 100}));
}

TEST(Segmenter, GivesDotsToTheirLetters)
{
    const CImage image = Draw({100, 60}, {{10, 10, 14, 14},
                                          {10, 18, 14, 40}, // an i
                                          {42, 10, 46, 14},
                                          {50, 10, 54, 14},
                                          {40, 18, 58, 40}}); // an umlaut
    const std::vector<TGlyphLine> lines = CGlyphSegmenter().Segment(image);
    ASSERT_EQ(lines.size(), 1U);
    ASSERT_EQ(lines[0].size(), 3U);
    EXPECT_EQ(lines[0][0].box, (TRect{10, 10, 14, 40}));
    EXPECT_EQ(lines[0][0].pixelCount, lines[0][0].image.CountInk());
    EXPECT_EQ(lines[0][1].dotsOffset, 8);
    EXPECT_EQ(lines[0][2].dotsOffset, kIsDotPair);
}

TEST(Segmenter, KeepsTheFirstGlyphAfterAnEmptyBand)
{
    const CImage image = Draw({50, 300}, {{10, 210, 20, 240}, {30, 270, 40, 290}});
    EXPECT_THAT(SegmentBoxes(image, {{0, 0, 50, 50}, {0, 100, 50, 150}, {0, 200, 50, 280}}),
                ElementsAre(TRect{10, 210, 20, 240}));
}

} // namespace
} // namespace notavio
