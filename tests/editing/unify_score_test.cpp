#include "editing/unify_score.h"

#include "tests/support/test_score.h"

#include <gtest/gtest.h>

namespace notavio {
namespace {

int FifthsAt(const CTestScore& test, int bar, int staff)
{
    const CKeySignatureChunk* key = test.Measure(bar, staff).GetKeySignature();
    return key ? key->GetFifths() : 0;
}

CStatus Unify(CTestScore& test, const TUnifyRequest& request)
{
    CProgress progress;
    CStatus status;
    {
        const CUndoGroup group(test.GetTransaction(), "Unify Score");
        status = UnifyScore(test.GetTransaction(), *test.GetScore().GetPart(0), request, progress);
    }
    test.FlushChanges();
    return status;
}

TEST(UnifyScore, KeysFromTheTopmostStaffOrFromEachStaffsStart)
{
    for (const KeyBasis basis : {KeyBasis::TopmostStaff, KeyBasis::FirstMeasure}) {
        CTestScore test({"treble key:2 c4/1 | key:3 c4/1 | c4/1", "bass key:-1 c3/1 | c3/1 | key:4 c3/1"});
        ASSERT_TRUE(Unify(test, {.keys = true, .keyBasis = basis}));
        if (basis == KeyBasis::TopmostStaff) {
            EXPECT_EQ(FifthsAt(test, 0, 1), 2);
            EXPECT_EQ(FifthsAt(test, 1, 1), 3);
            EXPECT_EQ(FifthsAt(test, 2, 1), 3); // the lower staff's own change went
        } else {
            EXPECT_EQ(FifthsAt(test, 1, 0), 2);
            EXPECT_EQ(FifthsAt(test, 2, 1), -1);
        }
    }
}

TEST(UnifyScore, ClefsWithAndWithoutTheirChanges)
{
    for (const bool parse : {false, true}) {
        CTestScore test({"treble c4/1 | bass c3/1 | treble c4/1 | treble c4/1"});
        ASSERT_TRUE(Unify(test, {.keys = false, .clefs = true, .parseClefChanges = parse}));
        int clefs = 0;
        for (int bar = 0; bar < 4; ++bar)
            clefs += static_cast<int>(test.Measure(bar).ListChunks<CClefChunk>(tag::kClef).size());
        EXPECT_EQ(clefs, parse ? 3 : 1) << parse; // with changes kept only the repeated treble goes
        EXPECT_EQ(test.Measure(0).GetStartClef()->GetKind(), ClefKind::Treble);
    }
}

TEST(UnifyScore, SpacingOfTheModelBarAndOneTimeSignature)
{
    CTestScore test({"treble 3/4 c4/2. | 2/4 c4/2 | c4/2", "bass c3/2. | c3/2 | c3/2"});
    CMeasure& model = test.Measure(1, 1);
    {
        const CUndoGroup group(test.GetTransaction(), "Space");
        model.ChangeParams(test.GetTransaction(), 1111, 2222, 700);
        test.Bar(1).ChangeParam(test.GetTransaction(), BarParam::SystemGap, 3333);
    }
    ASSERT_TRUE(Unify(test, {.keys = false, .times = true, .spacing = true, .spacingModel = &test.Bar(1)}));
    for (int bar = 0; bar < 3; ++bar) {
        EXPECT_EQ(test.Measure(bar, 1).GetParam(MeasureParam::SpaceAbove), 1111);
        EXPECT_EQ(test.Measure(bar, 1).GetLineDistance(), 700);
        EXPECT_EQ(test.Bar(bar).GetParam(BarParam::SystemGap), 3333);
    }
    EXPECT_FALSE(test.Bar(1).GetOwnTimeSignature());
    ASSERT_TRUE(test.Undo());
    EXPECT_TRUE(test.Bar(1).GetOwnTimeSignature());
}

} // namespace
} // namespace notavio
