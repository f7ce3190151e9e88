#include "model/layout/bar_spacing.h"

#include "model/score/system.h"
#include "model/symbols/dyna_symbol_chunk.h"
#include "tests/support/test_score.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

constexpr int kSpace = 600;

TEST(PlaceColumns, TakesTheRoomOfTimeUnlessANeedAsksForMore)
{
    struct TCase {
        std::vector<int> roomAfter;
        std::vector<TSpacingNeed> needs;
        std::vector<int> expected;
    };
    const TCase cases[] = {
        {{100, 200}, {}, {0, 100, 300}},
        {{100, 200}, {{TSpacingNeed::kBarStart, 0, 50}}, {50, 150, 350}},
        // A need from further back pushes a later column, and those after it follow.
        {{100, 100, 100}, {{0, 2, 500}}, {0, 100, 500, 600}},
        {{100, 100}, {{1, 2, 300}, {TSpacingNeed::kBarStart, 1, 40}}, {0, 100, 400}},
        // Needs that point backwards or past the end are ignored.
        {{100}, {{0, 0, 900}, {0, 5, 900}}, {0, 100}},
    };
    for (const TCase& test : cases)
        EXPECT_EQ(PlaceColumns(test.roomAfter, test.needs), test.expected);
}

TEST(PlaceColumns, GivesLongerTimesMoreRoomButLessThanInProportion)
{
    const int eighth = GetRoomForTime(kQuarterTicks / 2, kSpace);
    const int quarter = GetRoomForTime(kQuarterTicks, kSpace);
    const int half = GetRoomForTime(2 * kQuarterTicks, kSpace);
    EXPECT_LT(eighth, quarter);
    EXPECT_LT(quarter, half);
    EXPECT_LT(half, 2 * quarter);
    EXPECT_GT(GetRoomForTime(0, kSpace), 0);
}

class BarSpacing : public testing::Test {
protected:
    static std::vector<int> Xs(const CMeasure& measure)
    {
        std::vector<int> xs;
        for (const CVerticalEventChunk* event : measure.GetVerticalEvents())
            xs.push_back(event->GetDisplayX());
        return xs;
    }

    static std::vector<int> Gaps(const CMeasure& measure)
    {
        const std::vector<int> xs = Xs(measure);
        std::vector<int> gaps;
        for (std::size_t index = 1; index < xs.size(); ++index)
            gaps.push_back(xs[index] - xs[index - 1]);
        return gaps;
    }

    static void Space(CTestScore& score, int bar = 0)
    {
        score.Bar(bar).RebuildLayout(score.GetTransaction());
        score.FlushChanges();
    }
};

TEST_F(BarSpacing, AlignsEqualTimesAcrossStavesAndGivesLongerNotesMoreRoom)
{
    CTestScore score({"treble 4/4 c5/2 c5/4 c5/8 c5", "bass c3/4 c3 c3 c3"});
    Space(score);
    const std::vector<int> treble = Xs(score.Measure(0, 0));
    const std::vector<int> bass = Xs(score.Measure(0, 1));
    ASSERT_EQ(treble.size(), 4U);
    ASSERT_EQ(bass.size(), 4U);
    EXPECT_EQ(treble[0], bass[0]);
    EXPECT_EQ(treble[1], bass[2]);
    EXPECT_EQ(treble[2], bass[3]);
    const std::vector<int> gaps = Gaps(score.Measure(0, 0));
    EXPECT_GT(gaps[0], gaps[1]);
    EXPECT_GT(gaps[1], gaps[2]);
    // The first head keeps clear of the barline.
    EXPECT_GE(treble[0] - score.Measure(0).GetStartInset(), score.Measure(0).GetLineDistance());
}

TEST_F(BarSpacing, MakesRoomForAccidentalsDotsAndLyrics)
{
    CTestScore plain({"treble 4/4 c5/16 c5 c5 c5 c5/4 c5 c5"});
    CTestScore sharp({"treble 4/4 c5/16 c#5 c5 c5 c5/4 c5 c5"});
    CTestScore dotted({"treble 4/4 c5/16. c5/32 c5/16 c5 c5/4 c5 c5"});
    CTestScore sung({"treble 4/4 c5/16 c5 c5 c5 c5/4 c5 c5"});
    sung.Event(0, 0).ChangeLyricText(sung.GetTransaction(), 0, "Wonderful", ' ');
    sung.Event(0, 1).ChangeLyricText(sung.GetTransaction(), 0, "world", ' ');
    for (CTestScore* score : {&plain, &sharp, &dotted, &sung})
        Space(*score);

    const int plainGap = Gaps(plain.Measure(0))[0];
    EXPECT_GT(Gaps(sharp.Measure(0))[0], plainGap);
    EXPECT_GT(Gaps(dotted.Measure(0))[0], plainGap);
    const CVerticalEventChunk& first = sung.Event(0, 0);
    const CVerticalEventChunk& second = sung.Event(0, 1);
    // A syllable is centred under its head.
    EXPECT_LT(first.GetDisplayX() + first.GetLyricWidth(0) / 2, second.GetDisplayX() - second.GetLyricWidth(0) / 2);
    EXPECT_GT(Gaps(sung.Measure(0))[0], plainGap);
}

TEST_F(BarSpacing, CentresMeasureRestsAndCarriesOtherSymbolsAlong)
{
    CTestScore score({"treble 4/4 c5/4 c5 c5 c5", "bass r/1"});
    CMeasure& measure = score.Measure(0);
    const int between =
        (measure.GetVerticalEvents()[1]->GetPosition() + measure.GetVerticalEvents()[2]->GetPosition()) / 2;
    const CDynaSymbolChunk& mark =
        *CDynaSymbolChunk::Create(score.GetTransaction(), measure, DynamicsKind::MF, between);
    score.FlushChanges();
    Space(score);

    EXPECT_GT(mark.GetPosition(), measure.GetVerticalEvents()[1]->GetPosition());
    EXPECT_LT(mark.GetPosition(), measure.GetVerticalEvents()[2]->GetPosition());
    const CVerticalEventChunk& rest = score.Event(0, 0, 1);
    const int middle = score.Measure(0, 1).PositionToX(kMeasureSpan / 2);
    EXPECT_NEAR(rest.GetDisplayX() + HeadWidth(kSpace), middle, kSpace);
}

TEST_F(BarSpacing, IsOneEditThatUndoRestores)
{
    CTestScore score({"treble 4/4 c5/2 c5/8 c5 c5 c5", "bass c3/1"});
    const TBytes before = score.Saved();
    Space(score);
    EXPECT_NE(score.Saved(), before);
    EXPECT_TRUE(score.Undo());
    score.FlushChanges();
    EXPECT_EQ(score.Saved(), before);

    // Spacing twice changes nothing more.
    Space(score);
    const TBytes once = score.Saved();
    Space(score);
    EXPECT_EQ(score.Saved(), once);
}

} // namespace
} // namespace notavio
