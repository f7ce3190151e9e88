// The pieces under the free-sign recognisers: shape moments, the scanner's cuts and the block rests.
#include "base/progress.h"
#include "images/image.h"
#include "ocr/text_recognizer.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/marks/rest_recognizer.h"
#include "recognition/marks/sign_passes.h"
#include "recognition/marks/symbol_scanner.h"
#include "recognition/notes/hollow_head_finder.h"
#include "recognition/notes/note_passes.h"
#include "recognition/notes/stave_params.h"
#include "recognition/page/page_state.h"
#include "recognition/page/shape_moments.h"
#include "recognition/staves/find_staves.h"
#include "tests/recognition/drawn_page.h"

#include <gmock/gmock.h>

#include <cmath>

namespace notavio {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::ElementsAreArray;

TEST(ShapeMoments, EmptyAndThinBoxesMeasureNothingAndTheCentreIsTakenAtHalfTheSize)
{
    CImage image(60, 60);
    image.FillRect({10, 10, 30, 40}, true);
    const CRunLengthImage runs(image);
    CShapeMoments moments(runs);
    for (const TRect& box : {TRect{40, 40, 55, 55}, TRect{10, 10, 11, 40}, TRect{10, 10, 30, 11}}) {
        moments.Compute(box);
        EXPECT_EQ(moments.GetRawMoment(2, 0), 0);
        EXPECT_EQ(moments.GetInvariant1(), 0);
        EXPECT_EQ(moments.CentroidX(), 0);
    }
    // A full box 20 wide: columns 0..19 from column 10, so the mean lies half a pixel left of it.
    moments.Compute({10, 10, 30, 40});
    const double r = std::sqrt(20.0 * 20 + 30 * 30) / 2;
    EXPECT_THAT(moments.CentroidX(), DoubleNear(-1 / (2 * r), 1e-12));
    EXPECT_EQ(moments.InkCount(), 600);
}

TEST(ShapeMoments, TheInvariantsAgreeWithTheRawMomentsAndIgnoreRotationBySquareTurns)
{
    CImage image(120, 100);
    image.FillRect({20, 20, 41, 29}, true); // An L of odd sizes, so that both centres are exact.
    image.FillRect({20, 29, 27, 61}, true);
    image.FillRect({60, 20, 92, 27}, true); // The same L turned a quarter.
    image.FillRect({92, 20, 101, 41}, true);
    const CRunLengthImage runs(image);
    CShapeMoments moments(runs);
    moments.Compute({20, 20, 41, 61});
    const double x = moments.GetRawMoment(1, 0);
    const double y = moments.GetRawMoment(0, 1);
    const double c20 = moments.GetRawMoment(2, 0) - x * x;
    const double c02 = moments.GetRawMoment(0, 2) - y * y;
    const double c11 = moments.GetRawMoment(1, 1) - x * y;
    EXPECT_THAT(moments.GetInvariant1(), DoubleNear(c20 + c02, 1e-12));
    EXPECT_THAT(moments.GetInvariant2(), DoubleNear(std::hypot(c20 - c02, 2 * c11), 1e-12));

    const std::vector<double> upright = {moments.GetInvariant1(), moments.GetInvariant2(), moments.GetInvariant3(),
                                         moments.GetInvariant4(), moments.GetInvariant5(), moments.GetInvariant6()};
    moments.Compute({60, 20, 101, 41});
    const std::vector<double> turned = {moments.GetInvariant1(), moments.GetInvariant2(), moments.GetInvariant3(),
                                        moments.GetInvariant4(), moments.GetInvariant5(), moments.GetInvariant6()};
    for (size_t k = 0; k < upright.size(); ++k)
        EXPECT_THAT(turned[k], DoubleNear(upright[k], 1e-9)) << k;
}

TEST(SymbolScanner, SlopesAreSummedIntoTheFirstRiseAndTheLastFall)
{
    struct TCase {
        std::vector<int> values;
        std::vector<int> compressed;
    };
    const TCase cases[] = {
        {{1, 2, 0, -1, -3, 0}, {3, 0, 0, 0, -4, 0}},
        {{2, -1, -1, 3}, {2, 0, -2, 3}},
        {{-1, -1, 1, 1}, {0, -2, 2, 0}},
    };
    for (TCase c : cases) {
        CSymbolScanner::CompressSlopes(c.values);
        EXPECT_THAT(c.values, ElementsAreArray(c.compressed));
    }
}

TEST(SymbolScanner, ProfileSpansContinueOnTheThresholdAndCloseAtTheEnd)
{
    const auto spans = [](std::vector<int> counts) {
        TProfile profile;
        profile.counts = std::move(counts);
        std::vector<std::pair<int, int>> found;
        for (int next = 0; next < profile.Size();) {
            if (const auto span = CSymbolScanner::FindProfileSpan(next, profile.Size(), 1, profile, next))
                found.emplace_back(span->first, span->end);
        }
        return found;
    };
    EXPECT_THAT(spans({2, 1, 1, 3, 0}), ElementsAre(std::pair(0, 4)));
    EXPECT_THAT(spans({0, 1, 2, 2}), ElementsAre(std::pair(2, 3)));
    EXPECT_THAT(spans({0, 1, 1, 0}), ElementsAre());
    EXPECT_THAT(spans({3, 0, 0, 5, 0}), ElementsAre(std::pair(0, 1), std::pair(3, 4)));
}

TEST(SymbolScanner, BoxesMergeWhenACornerLiesInsideButNotWhenTheyOnlyCross)
{
    EXPECT_TRUE(CSymbolScanner::SegmentsOverlap({0, 0, 10, 10}, {10, 10, 20, 20}));
    EXPECT_FALSE(CSymbolScanner::SegmentsOverlap({0, 10, 30, 20}, {10, 0, 20, 30}));

    TPageState page(BlankPage(400), 300);
    CSymbolScanner scanner(page);
    scanner.AddSegment({0, 10, 30, 20}, true);
    scanner.AddSegment({10, 0, 20, 30}, true);
    scanner.AddSegment({50, 50, 60, 60}, true);
    ASSERT_EQ(scanner.Segments().size(), 3u);
    // Joins the first; grown, it swallows the others one after another.
    scanner.AddSegment({25, 15, 55, 55}, true);
    ASSERT_EQ(scanner.Segments().size(), 1u);
    EXPECT_EQ(scanner.Segments()[0].box, (TRect{0, 0, 60, 60}));
}

class BlockRests : public testing::Test {
protected:
    void SetUp() override
    {
        TDrawnStaff staff{.top = 200};
        m_image = BlankPage(600);
        DrawStaff(m_image, staff);
        // A whole rest hangs from the second line, a half rest sits on the middle line.
        m_image.FillRect({600, 223, 630, 236}, true);
        m_image.FillRect({900, 230, 930, 243}, true);
        m_page = std::make_unique<TPageState>(m_image, 300);
        ASSERT_TRUE(FindStaves(*m_page));
    }

    int Code(TRect box, int staff = 0)
    {
        CRestRecognizer recognizer(m_page->runs, m_page->staves);
        int code = 0;
        int value = 0;
        recognizer.Recognize(box, staff, code, value);
        return code;
    }

    CImage m_image;
    std::unique_ptr<TPageState> m_page;
};

TEST_F(BlockRests, HangingAndSittingBlocksAreWholeAndHalfRests)
{
    EXPECT_EQ(Code({600, 220, 630, 236}), kWholeRest);
    EXPECT_EQ(Code({900, 230, 930, 243}), kHalfRest);
    EXPECT_EQ(Code({900, 230, 930, 243}, CRestRecognizer::kMaxStaves), kNoRest);
    EXPECT_EQ(Code({1200, 220, 1230, 236}), kNoRest); // Only the lines.
}

} // namespace
} // namespace notavio

namespace notavio {
namespace {

TEST(TextDynamics, AMarkInsideALongerWordIsLettersOfItButAMarkReadAsAWordStays)
{
    TPageState page(BlankPage(400), 300);
    TMarkCandidates& marks = page.locator->marks;
    marks.p.AddBox(0, {100, 100, 130, 140});  // Inside "poco".
    marks.p.AddBox(0, {300, 100, 330, 140});  // Read as text on its own.
    marks.p.AddBox(0, {500, 100, 530, 140});  // Under a word of one letter.
    marks.ff.AddBox(0, {700, 100, 760, 140}); // "ff" needs a word of three letters or more.
    TOcrWordLine line;
    line.words = {
        COcrItem{.rect = {95, 95, 260, 145}, .text = "poco"}, COcrItem{.rect = {298, 98, 332, 142}, .text = "1t@"},
        COcrItem{.rect = {495, 95, 600, 145}, .text = "p"}, COcrItem{.rect = {690, 95, 800, 145}, .text = "ff"}};
    page.text->GetWords().push_back(line);

    DropTextDynamics(page);
    const auto lefts = [](const CSymbol& mark) {
        std::vector<int> found;
        for (const TLocMgrData& item : mark.Items())
            found.push_back(item.rect.left);
        return found;
    };
    EXPECT_THAT(lefts(marks.p), ElementsAre(300, 500));
    EXPECT_THAT(lefts(marks.ff), ElementsAre(700));
}

TEST(HollowHeads, ABoxLowerThanASliceIsTestedWhole)
{
    TDrawnStaff staff{.top = 200};
    CImage image = BlankPage(600);
    DrawStaff(image, staff);
    image.FillRect({600, 262, 610, 268}, true); // A speck between the lines.
    TPageState page(image, 300);
    ASSERT_TRUE(FindStaves(page));
    TStaveParams params;
    params.Init(page, 0);
    CHollowHeadFinder finder(page);
    EXPECT_FALSE(finder.FindHeads({600, 262, 610, 268}, 0, params));
    EXPECT_FALSE(finder.FindHeads({600, 262, 610, 268}, CHollowHeadFinder::kMaxStaves, params));
}

} // namespace
} // namespace notavio

namespace notavio {
namespace {

// Two stems that overlap have both taken the fermata above them; only one may keep it.
TEST(SignRecheck, OfTwoStemsWithOneFermataTheOneNearerToItsNotesKeepsIt)
{
    struct TCase {
        int rightTop; // Of the fermata of the right stem, which comes first in the table.
        int leftTop;
        bool rightKeeps;
        bool leftKeeps;
    };
    const TCase cases[] = {
        {260, 280, false, true}, // The right one stands higher above its stem.
        {280, 260, true, false},
        {270, 270, true, false}, // Equal: the later, left one gives it up.
    };
    for (const TCase& c : cases) {
        TDrawnStaff staff{.top = 400};
        CImage image = BlankPage(900);
        DrawStaff(image, staff);
        TPageState page(image, 300);
        ASSERT_TRUE(FindStaves(page));
        LoadStaffStems(page, 0);
        CStaffStemTable& table = page.locator->GetStaffStems(0);
        CLocStem right({1010, 300, 1013, 420});
        CLocStem left({1000, 300, 1003, 420});
        right.bounds = {1000, 300, 1030, 420};
        left.bounds = {990, 300, 1020, 420};
        right.marks[StemMark::FermataAbove] = TRect{995, c.rightTop, 1035, 290};
        left.marks[StemMark::FermataAbove] = TRect{990, c.leftTop, 1030, 292};
        table.stems = {right, left};

        CProgress progress;
        RecheckSigns(page, progress);
        EXPECT_EQ(table.stems[0].marks[StemMark::FermataAbove].has_value(), c.rightKeeps) << c.rightTop;
        EXPECT_EQ(table.stems[1].marks[StemMark::FermataAbove].has_value(), c.leftKeeps) << c.rightTop;
    }
}

} // namespace
} // namespace notavio
