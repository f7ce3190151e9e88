#include "model/drawing/score_draw_context.h"

#include "base/settings/settings.h"
#include "model/drawing/text_styles.h"
#include "model/score/staff_position.h"
#include "tests/model/drawing/recording_canvas.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

// A page with one line of three staves, of which the first two share their barlines. Device units are page units.
class DrawContext : public testing::Test {
protected:
    DrawContext()
    {
        context.SetPixelGrid(false);
        context.ResetLayout(PageArrangement::Printing);
        context.AddPage(nullptr, {77724, 100584});
        for (int row = 0; row < 3; ++row) {
            context.AddStaff(Row(row), {.staffNumber = row,
                                        .spaceAbove = 2000,
                                        .lineSpacing = 600,
                                        .spaceBelow = 2000,
                                        .rowCount = 3,
                                        .isFirstRow = row == 0,
                                        .isLastRow = row == 2,
                                        .joinAbove = row == 1});
        }
        context.SelectStaff(Row(0));
        context.BeginDraw(canvas, false, false);
    }

    RowKey Row(int row) const { return reinterpret_cast<RowKey>(keys + row); }

    char keys[3]{};
    CETextStyleMgr styles;
    CRecordingCanvas canvas;
    CScoreDrawContext context{styles};
};

TEST_F(DrawContext, ArrangesPagesOnTheDesk)
{
    const std::pair<PageArrangement, TPoint> thirdPages[] = {{PageArrangement::Horizontal, {161790, 3600}},
                                                             {PageArrangement::Vertical, {3600, 9342}},
                                                             {PageArrangement::Facing, {3600, 6971}},
                                                             {PageArrangement::Printing, {0, 0}}};
    for (const auto& [arrangement, third] : thirdPages) {
        context.ResetLayout(arrangement);
        for (const int height : {1000, 2000, 1000})
            context.AddPage(nullptr, {77724, height});
        EXPECT_EQ(context.GetPagePosition(2), third);
        EXPECT_EQ(context.HitTestPage(third), arrangement == PageArrangement::Printing ? 0 : 2);
    }
    EXPECT_EQ(context.HitTestPage({-1, 0}), -1);
    EXPECT_TRUE(context.GetPageRect(3).IsEmpty());
}

TEST_F(DrawContext, TurnsPointsBackIntoThePositionsDrawnThere)
{
    context.SelectStaff(Row(1));
    for (const int position : {FineOfStep(4), FineOfStep(-2) + 77, FineOfStep(9) - 100,
                               FineOfStep(3, StaffSelector::Above), FineOfStep(5, StaffSelector::Below) + 9})
        EXPECT_EQ(context.YToPosition(context.PositionToY(position), true, 0), position);

    const double aboveTopLine = context.StepToY(PositionOfStep(10));
    EXPECT_EQ(StaffOf(context.YToStaffStep(aboveTopLine, true, 0)), StaffSelector::Own);
    EXPECT_EQ(StaffOf(context.YToStaffStep(aboveTopLine, true, static_cast<int>(StaffSelector::Above))),
              StaffSelector::Above);
    EXPECT_EQ(context.YToLineStep(context.StepToY(PositionOfStep(3)) + 1), PositionOfStep(2));
    context.SelectStaff(Row(0));
    EXPECT_EQ(StaffOf(context.YToStaffStep(-5000, true, 0)), StaffSelector::Own);
}

TEST_F(DrawContext, ChoosesAndFadesColours)
{
    const TDrawColours colours = TDrawColours::FromSettings(AppSettings());
    EXPECT_EQ(colours.GetSymbolColor(1, kDrawActiveStaff, 0), 0xCC0000u);
    EXPECT_EQ(colours.GetSymbolColor(1, 0, 0), 0xEEAAAAu);
    EXPECT_EQ(colours.GetSymbolColor(2, kDrawHidden, 0), 0xDDFFDDu);
    EXPECT_EQ(colours.GetSymbolColor(7, kDrawSelected | kDrawHidden, 0), colours.selectedColour);
    EXPECT_EQ(colours.GetSymbolColor(1, kDrawBlack | kDrawSelected, 0), kBlack);
}

TEST_F(DrawContext, BarlinesFollowTheirGroupAndTheirPlaceOnTheLine)
{
    struct TCase {
        int kind;
        bool atStart;
        bool atEnd;
        std::size_t strokes;
        int dots;
    };
    for (const TCase& each : {TCase{1, false, false, 2, 0},
                              {6, false, false, 6, 12},
                              {6, false, true, 4, 6},
                              {4, false, true, 2, 0},
                              {7, false, true, 4, 0},
                              {6, true, false, 1, 0},
                              {0, true, false, 0, 0}}) {
        canvas = {};
        context.DrawBarline(9000, each.kind, each.atStart, each.atEnd);
        EXPECT_EQ(canvas.rects.size(), each.strokes) << each.kind;
        EXPECT_EQ(canvas.Count(Glyph::RepeatDot), each.dots) << each.kind;
    }
}

TEST_F(DrawContext, LedgerLinesReachAsFarAsTheHeads)
{
    context.DrawLedgerLines(9000, PositionOfStep(-4), PositionOfStep(0), PositionOfStep(-3), PositionOfStep(-3),
                            LedgerHeads::Normal, kBottomLine, kTopLine);
    ASSERT_EQ(canvas.rects.size(), 2u);
    EXPECT_EQ(canvas.rects[1].rect.left, canvas.rects[0].rect.left);
    EXPECT_LT(canvas.rects[1].rect.right, canvas.rects[0].rect.right);

    canvas = {};
    context.DrawLedgerLines(0, PositionOfStep(-60), PositionOfStep(-60), INT_MAX, 0, LedgerHeads::Normal, kBottomLine,
                            kTopLine);
    EXPECT_EQ(canvas.rects.size(), 25u);
}

TEST_F(DrawContext, SpannersWithoutLengthAndUnknownKindsDrawNothing)
{
    const TSpannerSpan point{500, 500, 500, 500};
    const TCurvePoint still[4] = {};
    context.DrawSlur(still, 0, 0);
    context.DrawBeam(2, 0, 256, 500, 500, 500, FineOfStep(8), false, false);
    context.DrawTrill(point, false, FineOfStep(12), 0);
    context.DrawOttava(point, false, true, FineOfStep(12));
    context.DrawLyricExtender(500, 500, FineOfStep(-4), 0, 0, "_");
    context.DrawDynamicsMark(0, FineOfStep(-4), 2);
    context.DrawJumpMark(0, FineOfStep(12), 10);
    context.DrawNoteAccidental(0, kBottomLine, 0x10);
    EXPECT_TRUE(canvas.rects.empty() && canvas.shapes.empty() && canvas.glyphs.empty() && canvas.texts.empty());

    context.DrawCrescendoText({0, 9000, 12000, 20000}, FineOfStep(-4), true, 0, true);
    EXPECT_THAT(canvas.texts, testing::IsEmpty());
    EXPECT_THAT(canvas.shapes, testing::Not(testing::IsEmpty()));
    EXPECT_EQ(canvas.clipDepth, 0);
}

} // namespace
} // namespace notavio
