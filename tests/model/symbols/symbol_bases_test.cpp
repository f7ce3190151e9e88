#include "model/layout/line_staff.h"
#include "model/score/paste_context.h"
#include "model/symbols/text_chunk.h"
#include "tests/model/symbols/plain_spanner.h"
#include "tests/support/test_score.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

using testing::ElementsAre;

std::vector<int> BarsOfPieces(const CLongChunkData& spanner)
{
    std::vector<int> bars;
    for (const CLongChunk* piece : spanner.GetPieces())
        bars.push_back(piece->GetMeasure()->GetBarIndex());
    return bars;
}

// Drags the last handle of a symbol to a fraction of the way through a measure.
void Drag(CTestScore& test, CChunk& symbol, const CMeasure& measure, int position, int y)
{
    const_cast<CLineStaff*>(measure.GetRow())->GetItems();
    CEditHandlePool handles;
    symbol.GetFirstGraphicItem()->CreateHandles(handles);
    symbol.Move(handles.GetHandles().back(), measure.GetOriginX() + measure.PositionToX(position), y,
                test.GetTransaction());
    test.FlushChanges();
}

TEST(MeasureSymbol, TakesItsTimeFromTheNotesAroundIt)
{
    CTestScore test({"treble 4/4 c4/2 d4 |"});
    const int second = test.Event(0, 1).GetPosition();
    const auto timeAt = [&](int bar, int x) {
        return CTextChunk::Create(test.GetTransaction(), test.Measure(bar), x, CStyledText("x"))->GetTimePosition();
    };

    EXPECT_EQ(timeAt(0, second), kWholeTicks / 2);
    EXPECT_EQ(timeAt(0, (second + kMeasureSpan) / 2), kWholeTicks * 3 / 4);
    EXPECT_EQ(timeAt(1, kMeasureSpan / 2), kWholeTicks / 2);
    EXPECT_EQ(test.Measure(1).GetFraction(kWholeTicks * 3 / 4), kMeasureSpan * 3 / 4);
}

TEST(MeasureSymbol, IsDraggedIntoTheNextMeasureButNotOffItsRow)
{
    CTestScore test({"treble | "});
    CTextChunk& text = *CTextChunk::Create(test.GetTransaction(), test.Measure(0), 100, CStyledText("dolce"));
    test.FlushChanges();

    Drag(test, text, test.Measure(1), kMeasureSpan / 2, FineOfStep(-4));
    EXPECT_EQ(text.GetMeasure(), &test.Measure(1));
    EXPECT_NEAR(text.GetPosition(), kMeasureSpan / 2, 10);
    EXPECT_EQ(text.GetY(), FineOfStep(-4));

    Drag(test, text, test.Measure(1), kMeasureSpan * 2, FineOfStep(-4));
    EXPECT_EQ(text.GetMeasure(), &test.Measure(1));
    EXPECT_EQ(text.GetPosition(), kMeasureSpan);
}

TEST(DisplayItems, OutliveTheirSymbolAndTheOtherWayRound)
{
    CTestScore test;
    CTextChunk& text = *CTextChunk::Create(test.GetTransaction(), test.Measure(0), 0, CStyledText("x"));
    CGraphicItemPool lasting;
    const CGraphicItem& item = lasting.Add(text, 30, 5, 10, 1, 0);
    CGraphicItemPool().Add(text, 0, 0, 1, 1, 0);
    EXPECT_THAT(text.GetGraphicItems(), ElementsAre(&item));
    EXPECT_TRUE(item.HitTest(30, 5, 40, 9));
    EXPECT_FALSE(item.HitTest(31, 5, 40, 9));

    text.Delete(test.GetTransaction());
    EXPECT_EQ(item.GetOwner(), nullptr);
    EXPECT_FALSE(item.MatchesFilter({.forced = true}));
}

TEST(Spanner, HasAPieceInEveryMeasureWhileBarsComeAndGo)
{
    CTestScore test({"treble | | |"});
    CUndoTransaction& transaction = test.GetTransaction();
    const CPlainSpanner& spanner = *CPlainSpanner::Create(transaction, test.Measure(0), 100, test.Measure(2), 200);
    EXPECT_THAT(BarsOfPieces(spanner), ElementsAre(0, 1, 2));
    const TPieceExtent first = spanner.GetFirstPiece()->GetExtent();
    EXPECT_EQ(first.startX, test.Measure(0).PositionToX(100));
    EXPECT_EQ(first.lengthAfter, test.Measure(1).GetDisplayWidth() + test.Measure(2).PositionToX(200));

    test.Grid().InsertSystem(transaction, 1);
    EXPECT_THAT(BarsOfPieces(spanner), ElementsAre(0, 1, 2, 3));
    test.Bar(2).Delete(transaction);
    test.Bar(1).Delete(transaction);
    EXPECT_THAT(BarsOfPieces(spanner), ElementsAre(0, 1));

    test.Bar(1).Delete(transaction);
    EXPECT_TRUE(test.All<CLongChunkData>().empty());
    EXPECT_TRUE(test.All<CLongChunkEnd>().empty());
    ASSERT_TRUE(test.Undo() && test.Undo());
    EXPECT_THAT(BarsOfPieces(*test.All<CPlainSpanner>().at(0)), ElementsAre(0, 1, 2));
}

TEST(Spanner, MarkerStopsShortOfItsPartner)
{
    CTestScore test({"treble | |"});
    CPlainSpanner& spanner = *CPlainSpanner::Create(test.GetTransaction(), test.Measure(0), 9, test.Measure(1), 5000);
    test.FlushChanges();

    Drag(test, *spanner.GetFirstPiece(), test.Measure(2), 20000, FineOfStep(14));
    EXPECT_THAT(BarsOfPieces(spanner), ElementsAre(1));
    EXPECT_EQ(spanner.GetStartMarker()->GetPosition(), 4999);
    EXPECT_EQ(spanner.GetPlacement(), FineOfStep(14));

    Drag(test, *spanner.GetLastPiece(), test.Measure(2), 20000, FineOfStep(14));
    EXPECT_THAT(BarsOfPieces(spanner), ElementsAre(1, 2));

    for (int step = 0; step < 3; ++step)
        Drag(test, *spanner.GetLastPiece(), test.Measure(0), 0, FineOfStep(14));
    EXPECT_THAT(BarsOfPieces(spanner), ElementsAre(1));
    EXPECT_EQ(spanner.GetEndMarker()->GetPosition(), spanner.GetStartMarker()->GetPosition() + 1);
}

TEST(Spanner, IsPastedWithItsPropertiesAndMovesOnWithTheOffset)
{
    CTestScore source({"treble c4 | d4"});
    CPlainSpanner& spanner =
        *CPlainSpanner::Create(source.GetTransaction(), source.Measure(0), 1000, source.Measure(1), 30000);
    spanner.SetPlacement(FineOfStep(-7));
    spanner.SetHidden(true);

    CTestScore target({"treble | | |"});
    CPasteAssociationsMap associations;
    const TPasteOptions options;
    const TPasteContext context{target.GetTransaction(), associations, &options};
    for (const int bar : {0, 1})
        source.Measure(bar).PasteTo(target.Measure(1), context, 10000 + bar * kMeasureSpan);
    const CLongChunkData* copy = spanner.CopyTo(target.Staff(), context, 10000);

    ASSERT_NE(copy, nullptr);
    EXPECT_THAT(BarsOfPieces(*copy), ElementsAre(1, 2, 3));
    EXPECT_EQ(copy->GetEndMarker()->GetPosition(), 40000 - kMeasureSpan);
    EXPECT_EQ(copy->GetPlacement(), FineOfStep(-7));
    EXPECT_TRUE(copy->IsHidden());
    EXPECT_EQ(target.Event(2, 0).GetPosition(), source.Event(1, 0).GetPosition() + 10000);
}

} // namespace
} // namespace notavio
