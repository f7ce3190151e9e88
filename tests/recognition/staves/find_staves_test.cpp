#include "recognition/staves/find_staves.h"

#include "images/rotation.h"
#include "recognition/staves/staff_builder.h"
#include "tests/recognition/drawn_page.h"

#include <gmock/gmock.h>

#include <cmath>
#include <random>

namespace notavio {
namespace {

using testing::ElementsAre;

std::unique_ptr<TPageState> Analyze(const CImage& image, bool anyLineCount = false)
{
    auto page = std::make_unique<TPageState>(image, 300, TRecogOptions{.anyLineCount = anyLineCount});
    FindStaves(*page);
    return page;
}

std::vector<int> SystemSizes(const TPageState& page)
{
    std::vector<int> sizes;
    for (const TRecogSystem& system : page.systems.systems)
        sizes.push_back(system.StaffCount());
    return sizes;
}

void ExpectStaff(const TStaffLines& staff, const TDrawnStaff& drawn)
{
    EXPECT_NEAR(staff.left, drawn.left, 4);
    EXPECT_NEAR(staff.right, drawn.right, 4);
    EXPECT_EQ(staff.lineSpacing, drawn.spacing);
    ASSERT_EQ(staff.LineCount(), drawn.lineCount);
    for (const TStaffSample& sample : staff.samples) {
        for (int line = 0; line < drawn.lineCount; ++line)
            EXPECT_NEAR(sample.rows[line], drawn.top + line * drawn.spacing + 1, 1) << "at column " << sample.x;
    }
}

TEST(FindStaves, BothRoutesFindStavesAndSystems)
{
    CImage image = BlankPage();
    DrawSystem(image, {300, 400}, 3);
    DrawSystem(image, {1100}, 2);
    DrawStaff(image, {1700});
    for (const bool anyLineCount : {false, true}) {
        const auto page = Analyze(image, anyLineCount);
        ASSERT_THAT(SystemSizes(*page), ElementsAre(3, 2, 1));
        ExpectStaff(page->staves[1], {500, 400});
        ExpectStaff(page->staves[5], {1700});
        EXPECT_TRUE(page->staves[3].rightEnd.below);
        EXPECT_FALSE(page->staves[4].rightEnd.below);
        EXPECT_EQ(page->skew, 0);
    }
}

TEST(FindStaves, LookalikesAndFlawsDoNotChangeAStaff)
{
    const std::tuple<const char*, TRect, bool> cases[] = {
        {"ledger lines above", {900, 480, 1500, 483}, true},
        {"a bracket below", {600, 600, 1900, 603}, true},
        {"a beam across two lines", {1000, 520, 1450, 543}, true},
        {"the middle line missing in the middle of the page", {1000, 535, 1500, 550}, false},
        {"a blank crease", {700, 400, 712, 700}, false},
        {"a dark scan border", {0, 0, 2480, 40}, true},
    };
    for (const auto& [name, rect, ink] : cases) {
        SCOPED_TRACE(name);
        CImage image = BlankPage(1000);
        DrawSystem(image, {500}, 1);
        image.FillRect(rect, ink);
        const auto page = Analyze(image);
        ASSERT_EQ(page->StaffCount(), 1);
        ExpectStaff(page->staves[0], {500});
    }
}

TEST(FindStaves, ACurledStaffIsFollowed)
{
    const auto sag = [](int x) { return static_cast<int>(24 * std::pow(1 - x / 2480.0, 6) + 4 * std::sin(x / 300.0)); };
    CImage image = BlankPage(1000);
    for (int x = 200; x < 2280; ++x)
        DrawStaff(image, {500 + sag(x), x, x + 1});
    const auto page = Analyze(image);
    ASSERT_EQ(page->StaffCount(), 1);
    for (int x = 200; x < 2280; x += 40)
        EXPECT_NEAR(page->staves[0].GetLinesAt(x).Top(), 501 + sag(x), 2) << x;
}

TEST(FindStaves, AShortLastSystemIsMusicButASmallExampleIsNot)
{
    CImage image = BlankPage(2000);
    DrawSystem(image, {300}, 2);
    DrawSystem(image, {900, 200, 700}, 2);
    DrawStaff(image, {.top = 1600, .left = 200, .right = 700, .spacing = 15});
    DrawStaff(image, {.top = 1800, .left = 900, .right = 1600, .spacing = 15});
    const auto page = Analyze(image);
    ASSERT_THAT(SystemSizes(*page), ElementsAre(2, 2));
    ExpectStaff(page->staves[3], {1100, 200, 700});
}

TEST(FindStaves, ALeaningStrokeJoinsASystem)
{
    CImage image = BlankPage(1000);
    DrawStaff(image, {300});
    DrawStaff(image, {600});
    for (int y = 300; y < 683; ++y)
        image.FillRect({200 + (y - 300) / 60, y, 201 + (y - 300) / 60, y + 1}, true);
    EXPECT_THAT(SystemSizes(*Analyze(image)), ElementsAre(2));
}

TEST(FindStaves, ACodaBesideASystemIsASystemOfItsOwn)
{
    CImage image = BlankPage(2000);
    DrawSystem(image, {300}, 2);
    DrawSystem(image, {900, 200, 1400}, 2);
    DrawSystem(image, {900, 1650, 2280}, 2);
    for (const bool anyLineCount : {false, true}) {
        const auto page = Analyze(image, anyLineCount);
        ASSERT_THAT(SystemSizes(*page), ElementsAre(2, 2, 2));
        ExpectStaff(page->staves[3], {1100, 200, 1400});
        ExpectStaff(page->staves[4], {900, 1650, 2280});
        EXPECT_TRUE(page->staves[3].sideBySide.lastOfLeft);
        EXPECT_TRUE(page->staves[4].sideBySide.firstOfRight);
    }
}

TEST(FindStaves, AStaffEndsBeforeAScannersShadow)
{
    CImage image = BlankPage(1000);
    DrawStaff(image, {500, 200, 2400});
    image.FillRect({2346, 500, 2350, 583}, true);
    image.FillRect({2380, 0, 2480, 1000}, true);
    const auto page = Analyze(image);
    ASSERT_EQ(page->StaffCount(), 1);
    EXPECT_NEAR(page->staves[0].right, 2350, 2);
}

TEST(FindStaves, SkewIsColumnsPerRowOfDrop)
{
    for (const auto& [degrees, thickness] : {std::pair{1.0, 3}, {-0.6, 3}, {4.0, 1}}) {
        CImage image = BlankPage(1500);
        DrawSystem(image, {.top = 400, .thickness = thickness}, 4);
        const double expected = 1 / std::tan(degrees * M_PI / 180);
        EXPECT_NEAR(Analyze(ThreeShearRotate(image, degrees))->skew, expected, std::abs(expected) / 10);
    }
}

TEST(FindStaves, TheThirtySeventhStaffIsReported)
{
    CImage image = BlankPage(6500);
    for (int staff = 0; staff < 42; ++staff)
        DrawStaff(image, {100 + 150 * staff});
    const auto page = Analyze(image);
    EXPECT_EQ(page->StaffCount(), 36);
    EXPECT_THAT(page->warnings, ElementsAre("This version recognize up to 36 staves on page."));
}

TEST(FindStaves, PagesWithoutMusicHaveNoStaves)
{
    CImage black = BlankPage(1000);
    black.Fill(true);
    CImage noise = BlankPage(600);
    std::mt19937 random;
    for (int speck = 0; speck < 1000000; ++speck)
        noise.SetPixel(static_cast<int>(random() % 2480), static_cast<int>(random() % 600), true);
    for (const CImage& image : {BlankPage(1000), black, noise, CImage(1, 1), CImage()}) {
        EXPECT_EQ(Analyze(image, false)->StaffCount(), 0);
        EXPECT_EQ(Analyze(image, true)->StaffCount(), 0);
    }
}

TEST(StaffBuilder, FindsTablatureAndPercussionButNoPlainRule)
{
    CImage image = BlankPage(2000);
    DrawStaff(image, {300});
    image.FillRect({1000, 335, 1130, 350}, false);
    const TDrawnStaff tablature{.top = 600, .lineCount = 6, .spacing = 30};
    DrawStaff(image, tablature);
    DrawStaff(image, {.top = 1000, .lineCount = 1});
    image.FillRect({700, 930, 703, 1000}, true);
    DrawStaff(image, {.top = 1400, .lineCount = 1});
    DrawStaff(image, {1700});

    const std::vector<TStaffLines> staves = BuildStaves(TPageState(image, 300));
    ASSERT_EQ(staves.size(), 4u);
    ExpectStaff(staves[0], {300});
    ExpectStaff(staves[1], tablature);
    EXPECT_EQ(staves[2].LineCount(), 1);
    EXPECT_NEAR(staves[2].First().Top(), 1001, 1);
}

} // namespace
} // namespace notavio
