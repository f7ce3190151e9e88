#include "model/layout/line_staff.h"
#include "model/layout/part_layout.h"
#include "model/layout/score_line.h"
#include "model/symbols/spanners/tuplet_chunk.h"
#include "tests/support/test_score.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

int SpaceAboveSecondRow(CTestScore& score)
{
    score.FlushChanges();
    score.GetScore().Reformat();
    CPart& part = *score.GetScore().GetPart(0);
    return part.GetLayout().FindLine(score.Bar(0))->GetRow(1)->GetSpaceAbove();
}

TEST(RowRoom, GrowsAboveAStaffForHighNotesAndTuplets)
{
    CTestScore low({"treble 4/4 c5/1", "treble c5/4 d5 e5 f5"});
    CTestScore high({"treble 4/4 c5/1", "treble c7/4 d7 e7 f7"});
    CTestScore bracketed({"treble 4/4 c5/1", "treble c5/8 d5 e5 f5/4 g5 a5"});
    CTupletChunkData& tuplet = *CTupletChunkData::Create(
        bracketed.GetTransaction(), bracketed.Measure(0, 1), bracketed.Event(0, 0, 1).GetPosition() - 1,
        bracketed.Measure(0, 1), bracketed.Event(0, 2, 1).GetPosition() + 1, CTupletChunkData::MakeLabel({3, 2}), 0);
    tuplet.SetHeightUndoable(bracketed.GetTransaction(), SpannerEnd::Start, FineOfStep(24));
    tuplet.SetHeightUndoable(bracketed.GetTransaction(), SpannerEnd::End, FineOfStep(24));

    const int usual = SpaceAboveSecondRow(low);
    EXPECT_GT(SpaceAboveSecondRow(high), usual);
    EXPECT_GT(SpaceAboveSecondRow(bracketed), usual);
}

TEST(TupletPlacement, TakesTheSideThatItsStemsPointTo)
{
    for (const bool down : {false, true}) {
        CTestScore score({"treble 4/4 c5/8 d5 e5 f5/4 g5 a5"});
        for (int index = 0; index < 3; ++index) {
            CStemChunk& stem = *score.Event(0, index).GetStem(0);
            stem.ChangeStemHeight(score.GetTransaction(), (down ? -7 : 7) * kFinePerStep);
        }
        CTupletChunkData& tuplet = *CTupletChunkData::Create(
            score.GetTransaction(), score.Measure(0), score.Event(0, 0).GetPosition() - 1, score.Measure(0),
            score.Event(0, 2).GetPosition() + 1, CTupletChunkData::MakeLabel({3, 2}), 0);
        score.FlushChanges();
        tuplet.PlaceOnStemSide(score.GetTransaction());
        const int height = StepOf(FromFine(tuplet.GetHeight(SpannerEnd::Start)));
        if (down)
            EXPECT_LT(height, 0);
        else
            EXPECT_GT(height, 8);
    }
}

} // namespace
} // namespace notavio
