#include "editing/bracket_model.h"

#include "tests/support/test_score.h"

#include <gtest/gtest.h>

namespace notavio {
namespace {

using Values = std::vector<int>;

TEST(BracketModel, GroupsOverTheTakenRows)
{
    CBracketModel model(Values(5, 0));
    model.SetGroup(BracketKind::Bracket, {2});
    model.SetGroup(BracketKind::Brace, {1, 2, 3});
    EXPECT_EQ(model.GetValues(), (Values{0, 0x300, 0x170, 0x500, 0}));
    model.ClearBits(0x770, {2});
    EXPECT_EQ(model.GetValue(2), 0);
}

TEST(BracketModel, CorrectionMendsBrokenGroups)
{
    CBracketModel model(Values(4, 0));
    model.SetGroup(BracketKind::Bracket, {0, 1, 3});
    EXPECT_EQ(model.CheckGroups(false), 2);
    model.CheckGroups(true);
    EXPECT_EQ(model.GetValues(), (Values{0x30, 0x50, 0, 0x70}));
    EXPECT_EQ(model.CheckGroups(false), -1);

    // A member without a first staff, and a brace that leaves its bracket open.
    CBracketModel broken(Values{0x10, 0x50, 0x330, 0x500});
    EXPECT_EQ(broken.CheckGroups(false), 0);
    broken.CheckGroups(true);
    EXPECT_EQ(broken.CheckGroups(false), -1);
    EXPECT_EQ(broken.GetValue(0) & 0x70, 0x30);
}

TEST(BracketModel, BarlineGroupsFollowTheBrackets)
{
    CBracketModel model(Values{0x370, 0x330, 0x500, 0, 0});
    model.RebuildBarlineGroups(BarlineBreaks::ByBrackets);
    EXPECT_EQ(model.GetValues(), (Values{0x377, 0x337, 0x507, 0x3, 0x5}));
    model.RebuildBarlineGroups(BarlineBreaks::ByStaff);
    for (const int value : model.GetValues())
        EXPECT_EQ(value & 0x7, 0x7);

    CBracketModel completed(Values{0, 0x3, 0x1, 0, 0});
    completed.CompleteBarlineGroups();
    EXPECT_EQ(completed.GetValues(), (Values{0x7, 0x3, 0x1, 0x1, 0x5}));
}

TEST(BracketModel, ApplyRecordsOnlyWhatChanged)
{
    CTestScore test({"treble", "treble", "bass"});
    CBracketModel model(*test.GetScore().GetPart(0));
    const int before = test.Staff(2).GetBracketing();
    const int steps = test.GetUndoManager().GetUndoCount();
    {
        const CUndoGroup group(test.GetTransaction(), "Change bracketing");
        model.Apply(test.GetTransaction());
    }
    EXPECT_EQ(test.GetUndoManager().GetUndoCount(), steps);
    model.SetGroup(BracketKind::Brace, {1, 2});
    {
        const CUndoGroup group(test.GetTransaction(), "Change bracketing");
        model.Apply(test.GetTransaction());
    }
    EXPECT_EQ(test.Staff(2).GetBracketing(), (before & ~0x770) | 0x500);
    ASSERT_TRUE(test.Undo());
    EXPECT_EQ(test.Staff(2).GetBracketing(), before);
}

} // namespace
} // namespace notavio
