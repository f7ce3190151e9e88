#include "images/gear.h"
#include "recognition/barlines/find_barlines.h"
#include "recognition/page/line_tracing.h"
#include "recognition/page/wavy_line.h"
#include "recognition/staves/find_staves.h"

#include "tests/support/files.h"

#include <gmock/gmock.h>

#include <utility>

namespace notavio {
namespace {

using testing::ElementsAre;
using enum BarlineType;

constexpr int kDpi = 300;
constexpr int kSpace = 22;
constexpr int kLeft = 150;
constexpr int kRight = 2350;
constexpr int kStaffHeight = 4 * kSpace + 2;

// One system, drawn from rectangles.
class CDrawnSystem {
public:
    CDrawnSystem(int staffCount, bool joined) : m_joined(joined)
    {
        for (int staff = 0; staff < staffCount; ++staff) {
            m_tops.push_back(300 + 260 * staff);
            for (int y = m_tops.back(); y < m_tops.back() + kStaffHeight; y += kSpace)
                m_image.FillRect({kLeft, y, kRight, y + 2}, true);
        }
        m_image.FillRect({kLeft, m_tops.front(), kLeft + 3, m_tops.back() + kStaffHeight}, true);
    }

    // From left to right: '|' is a thin stroke, 'I' a thick one, ':' the two dots.
    void Barline(int x, std::string_view signs)
    {
        for (const char sign : signs) {
            const int width = sign == '|' ? 3 : sign == 'I' ? 11 : 9;
            for (const int top : m_tops) {
                const int bottom = (m_joined ? m_tops.back() : top) + kStaffHeight;
                if (sign != ':')
                    m_image.FillRect({x, top, x + width, bottom}, true);
                else
                    for (const int space : {1, 2})
                        m_image.FillRect({x, top + space * kSpace + 8, x + width, top + space * kSpace + 17}, true);
            }
            x += width + 8;
        }
    }

    // The same in each staff by itself, as some engravers draw a double barline in a system that is otherwise joined.
    void SeparateBarline(int x, std::string_view signs)
    {
        const bool joined = std::exchange(m_joined, false);
        Barline(x, signs);
        m_joined = joined;
    }

    // In every staff, a note whose stem spans the staff just as a barline does.
    void Note(int x)
    {
        for (const int top : m_tops) {
            m_image.FillRect({x, top, x + 3, top + kStaffHeight}, true);
            m_image.FillRect({x - 24, top + kStaffHeight - 14, x, top + kStaffHeight + 8}, true);
        }
    }

    void ShortStem(int x) { m_image.FillRect({x, m_tops[0] - kSpace, x + 2, m_tops[0] + 2 * kSpace + 12}, true); }

    void Bracket() { m_image.FillRect({kLeft - 20, m_tops.front(), kLeft - 9, m_tops.back() + kStaffHeight}, true); }

    std::unique_ptr<TPageState> Recognize() const
    {
        auto page = std::make_unique<TPageState>(m_image, kDpi);
        EXPECT_TRUE(FindStaves(*page));
        FindBarlines(*page);
        return page;
    }

private:
    CImage m_image{2500, 1400};
    std::vector<int> m_tops;
    bool m_joined;
};

TEST(Barlines, EveryTypeIsReadAndStemsAreNot)
{
    for (const auto& [staffCount, joined] : {std::pair{1, false}, {2, true}, {2, false}, {4, false}}) {
        SCOPED_TRACE(testing::Message() << staffCount << " staves, joined " << joined);
        CDrawnSystem drawn(staffCount, joined);
        int x = 300;
        for (const char* signs : {"|", "||", "I|:", "|", ":|I|:", ":|I"}) {
            drawn.Note(x + 120);
            drawn.Barline(x += 270, signs);
        }
        drawn.Barline(kRight - 22, "|I");

        const std::unique_ptr<TPageState> page = drawn.Recognize();
        ASSERT_EQ(page->systemBarlines.size(), 1u);
        std::vector<BarlineType> types;
        std::ranges::transform(page->systemBarlines[0], std::back_inserter(types), &TSystemBarline::type);
        EXPECT_THAT(types, ElementsAre(Single, Double, LeftRepeat, Single, DoubleRepeat, RightRepeat, Ending));
        EXPECT_NEAR(page->systemBarlines[0].front().x, 570, 1);
        EXPECT_EQ(page->systemBarlines[0].back().x, page->staves[0].right);
        for (const TBarlineList& list : page->barlines)
            EXPECT_EQ(list.Size(), 8);
        EXPECT_EQ(page->staves[0].barlines.below, joined);
    }
}

TEST(Barlines, ABarlineThatLeavesTheGapsOpenIsFoundInAJoinedSystem)
{
    CDrawnSystem drawn(3, true);
    for (int x = 570; x < 2000; x += 270)
        drawn.Barline(x, "|");
    drawn.SeparateBarline(2100, "||");
    drawn.Barline(kRight - 3, "|");

    const std::unique_ptr<TPageState> page = drawn.Recognize();
    ASSERT_EQ(page->systemBarlines.size(), 1u);
    std::vector<BarlineType> types;
    std::ranges::transform(page->systemBarlines[0], std::back_inserter(types), &TSystemBarline::type);
    EXPECT_THAT(types, ElementsAre(Single, Single, Single, Single, Single, Single, Double, Single));
    EXPECT_NEAR(page->systemBarlines[0][6].x, 2100, 1);
}

TEST(Barlines, ADenseStaffKeepsItsLateBarlines)
{
    CDrawnSystem drawn(1, false);
    for (int x = 300; x < 2100; x += 16)
        drawn.ShortStem(x);
    drawn.Barline(2200, "|");
    EXPECT_NEAR(drawn.Recognize()->systemBarlines.at(0).at(0).x, 2200, 1);
}

TEST(Barlines, ABracketIsNoBarline)
{
    CDrawnSystem drawn(2, false);
    drawn.Bracket();
    drawn.Barline(kRight - 3, "|");
    const std::unique_ptr<TPageState> page = drawn.Recognize();
    EXPECT_EQ(page->systemBarlines.at(0).size(), 1u);
    EXPECT_TRUE(page->staves[0].bracket.below);
    EXPECT_FALSE(page->staves[0].brace.below);
}

// Half notes on the top line and in the bottom space, whose stems are about as long as the staff is high, stand
// beside the barlines of an engraved staff.
TEST(Barlines, AStemAsLongAsTheStaffIsHighIsNoBarline)
{
    CGear holder;
    ASSERT_TRUE(holder.LoadPage(TestData("pages/long_stems.tif"), 1));
    const auto page = std::make_unique<TPageState>(holder.GetImage(), holder.GetResolution().Mean());
    ASSERT_TRUE(FindStaves(*page));
    FindBarlines(*page);

    ASSERT_EQ(page->systemBarlines.size(), 1u);
    const std::vector<TSystemBarline>& barlines = page->systemBarlines[0];
    ASSERT_EQ(barlines.size(), 6u);
    for (std::size_t index = 1; index < barlines.size(); ++index) // The bars are all of one width.
        EXPECT_GT(barlines[index].x - barlines[index - 1].x, 300);
}

TEST(LineTracing, FollowsASlantingLineOutOfTheWindowAndOverOneGap)
{
    CImage image(600, 100);
    for (int step = 0; step < 5; ++step)
        image.FillRect({100 + 60 * step, 40 + step, 200 + 60 * step, 41 + step}, true);
    image.FillRect({10, 80, 60, 81}, true);
    image.FillRect({63, 80, 90, 81}, true);
    const TPageState page(image, kDpi);

    const TTracedLine slanting = TraceHorizontalLine(page, {250, 42, 270, 43}, 0);
    EXPECT_EQ(slanting.start, (TPoint{100, 40}));
    EXPECT_EQ(slanting.end, (TPoint{440, 44}));
    EXPECT_EQ(TraceHorizontalLine(page, {20, 70, 30, 90}, 4).end.x, 90);
    EXPECT_EQ(TraceHorizontalLine(page, {20, 70, 30, 90}, 3).end.x, 60);
}

TEST(WavyLine, IsToldFromAStraightOne)
{
    CImage image(200, 300);
    for (int y = 50; y < 250; ++y) {
        const int x = 50 + static_cast<int>(std::lround(3 * std::sin(y / 3.5)));
        image.FillRect({x, y, x + 7, y + 1}, true);
    }
    image.FillRect({150, 50, 157, 250}, true);
    const TPageState page(image, kDpi);
    EXPECT_TRUE(IsWavyLine(page, {40, 50, 70, 250}));
    EXPECT_FALSE(IsWavyLine(page, {140, 50, 170, 250}));
}

} // namespace
} // namespace notavio
