#include "model/operations/chunk_operations.h"
#include "model/operations/score_operations.h"
#include "model/symbols/text_chunk.h"
#include "tests/support/test_score.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

using testing::ElementsAre;

class UndoTest : public testing::Test {
protected:
    void Resize(std::string_view title, int bar, int width)
    {
        const CUndoGroup group(transaction, title);
        test.Bar(bar).ChangeWidth(transaction, width);
    }

    CTestScore test{"treble c4 | d4"};
    CUndoTransaction& transaction = test.GetTransaction();
    CUndoManager& history = test.GetUndoManager();
};

TEST_F(UndoTest, NestedGroupsMakeOneStepAndEmptyOnesNone)
{
    {
        const CUndoGroup outer(transaction, "Outer");
        Resize("Inner", 0, 500);
        Resize("Inner", 1, 600);
    }
    Resize("Nothing", 0, 500);
    Resize("Second", 0, 700);
    EXPECT_THAT(history.GetUndoTitles(), ElementsAre("Second", "Outer"));
    EXPECT_FALSE(transaction.DoOperation(std::make_unique<COpSystemResize>(test.Bar(0), 1))) << "no group is open";

    ASSERT_TRUE(test.Undo() && test.Undo());
    EXPECT_FALSE(test.Undo());
    EXPECT_EQ(test.Bar(1).GetWidth(), CSystem::kDefaultWidth);
    EXPECT_THAT(history.GetRedoTitles(), ElementsAre("Outer", "Second"));

    Resize("Other", 0, 800);
    EXPECT_FALSE(history.CanRedo());
}

TEST_F(UndoTest, StepsOfADragMergeTargetByTarget)
{
    CMultiOperation group("Drag");
    const auto record = [&group](std::unique_ptr<COperation> operation) {
        ASSERT_TRUE(operation->Apply());
        group.AddOperation(std::move(operation));
    };
    for (const int value : {100, 200, 300}) {
        record(std::make_unique<COpSystemResize>(test.Bar(0), value));
        record(std::make_unique<COpSystemResize>(test.Bar(1), value));
        record(std::make_unique<COpMeasureParam>(test.Measure(0), MeasureParam::SpaceAbove, value));
        record(std::make_unique<COpMeasureParam>(test.Measure(0), MeasureParam::SpaceBelow, value));
    }
    EXPECT_EQ(group.GetCount(), 4);

    test.Bar(0).SetWidth(999);
    record(std::make_unique<COpSystemResize>(test.Bar(0), 400));
    EXPECT_EQ(group.GetCount(), 5) << "it does not go on from where the earlier one ended";

    ASSERT_TRUE(group.CreateInverse()->Apply());
    EXPECT_EQ(test.Bar(0).GetWidth(), CSystem::kDefaultWidth);
}

TEST_F(UndoTest, AnAbortTakesTheGroupBackAndLeavesTheTransactionUsable)
{
    const TBytes before = test.Saved();
    {
        const CUndoGroup outer(transaction, "Outer");
        const CUndoGroup inner(transaction, "Inner");
        test.Event(0, 0).Delete(transaction);
        transaction.AbortGroup();
    }
    EXPECT_THROW(
        {
            const CUndoGroup group(transaction, "Failing");
            test.Bar(1).Delete(transaction);
            throw std::runtime_error("out of memory");
        },
        std::runtime_error);
    EXPECT_EQ(test.Saved(), before);

    Resize("Later", 0, 500);
    EXPECT_THAT(history.GetUndoTitles(), ElementsAre("Later"));
}

TEST_F(UndoTest, AStepWhoseTargetIsGoneFailsAsAWhole)
{
    CTextChunk& text = *CTextChunk::Create(transaction, test.Measure(0), 10, CStyledText("x"));
    {
        const CUndoGroup group(transaction, "Both");
        text.SetPositionUndoable(transaction, 20);
        test.Bar(0).ChangeWidth(transaction, 500);
    }
    test.Measure(0).RemoveChild(text);

    EXPECT_FALSE(test.Undo());
    EXPECT_EQ(test.Bar(0).GetWidth(), 500);
    EXPECT_EQ(history.GetUndoCount(), 2);
}

TEST_F(UndoTest, ADeletedPartComesBackWithItsDrumTrack)
{
    CScore& score = test.GetScore();
    CPart& second = test.AddPart({"drums c5 c5"});
    TDrumTrack track;
    track.partId = second.GetId();
    transaction.Do<COpScoreDrumTrack>(score, track);
    const TBytes before = test.Saved();

    ASSERT_TRUE(score.DeletePart(transaction, second));
    EXPECT_EQ(score.GetDrumPart(), nullptr);
    ASSERT_TRUE(test.Undo());
    EXPECT_EQ(score.GetDrumPart(), score.GetPart(1));
    EXPECT_EQ(test.Saved(), before);
}

class CChangeLog : public IScoreFollower, public IDocumentObserver {
public:
    void OnScoreReplaced(CScore&) override {}
    void OnSoundChanged(const TSoundChanges& changes) override
    {
        for (const CMeasure* measure : changes.measures)
            sounding.emplace_back(measure->GetBarIndex(), measure->GetStaff()->GetIndex());
    }
    void OnUpdate(const CHint& hint) override
    {
        for (const CSystem* bar : dynamic_cast<const CScoreChangedHint&>(hint).looks.bars)
            redrawn.push_back(bar->GetIndex());
    }

    std::vector<std::pair<int, int>> sounding;
    std::vector<int> redrawn;
};

TEST(ChangeReports, NameJustTheMeasuresThatAnEditReaches)
{
    CTestScore test({"treble c4 | c4 | c4 | treble c4", "bass c3 | c3"});
    CChangeLog log;
    test.SetFollower(&log);
    test.AddObserver(log);

    test.Bar(3).ChangeWidth(test.GetTransaction(), 9000);
    test.FlushChanges();
    EXPECT_THAT(log.sounding, ElementsAre());
    EXPECT_THAT(log.redrawn, ElementsAre(3));

    log = {};
    test.Measure(0).GetStartClef()->ChangeKind(test.GetTransaction(), ClefKind::Alto);
    test.FlushChanges();
    EXPECT_THAT(log.sounding, ElementsAre(std::pair(0, 0), std::pair(1, 0), std::pair(2, 0)));
    EXPECT_THAT(log.redrawn, ElementsAre(0, 1, 2));
    EXPECT_TRUE(test.IsModified());
}

} // namespace
} // namespace notavio
