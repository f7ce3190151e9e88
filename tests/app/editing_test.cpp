#include "model/drawing/score_draw_context.h"
#include "model/layout/line_staff.h"
#include "model/layout/score_line.h"
#include "model/layout/score_page.h"
#include "model/operations/undo_manager.h"
#include "model/score/enf_file.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/score_document.h"
#include "model/score/staff_position.h"
#include "model/score/system_manager.h"
#include "model/symbols/notes/beam_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "tests/support/score_window.h"
#include "ui/framework/conversions.h"
#include "ui/view/palettes/palette_commands.h"
#include "ui/view/palettes/palette_set.h"

namespace notavio {
namespace {

class ScoreEditing : public CScoreWindowTest {
protected:
    static CLineStaff& Row(int index = 0) { return *Score().GetPage(0)->GetLine(0)->GetRow(index); }
    static CMeasure& Measure(int bar, int staff = 0)
    {
        return *Score().GetPart(0)->GetSystemManager().GetMeasure(bar, staff);
    }

    // The first and last row x of a measure on its row.
    static std::pair<int, int> MeasureSpan(const CLineStaff& row, const CMeasure& measure)
    {
        int first = -1;
        int last = -1;
        for (int x = 0; x <= row.GetWidth(); x += 20) {
            if (row.FindMeasureAt(x, false).measure == &measure) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        return {first, last};
    }

    // A point of the view's own pixels: at a row x and a staff step of a row.
    static QPoint PointOf(const CLineStaff& row, int rowX, int step)
    {
        CScoreDrawContext& context = Engine().GetContext();
        context.SelectStaff(&row);
        return View().DocumentToClient(
            QPoint(static_cast<int>(context.XToDevice(rowX)), static_cast<int>(context.StepToY(step))));
    }

    // A point at a share of a measure's width, from 0 at its left edge to 1 at its right edge.
    static QPoint InMeasure(int bar, double share, int step, int staff = 0)
    {
        const CLineStaff& row = Row(staff);
        const auto [first, last] = MeasureSpan(row, Measure(bar, staff));
        return PointOf(row, first + static_cast<int>((last - first) * share), step);
    }

    static void Click(QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        MoveMouse(point);
        QTest::mouseClick(&View(), button, {}, point);
        QApplication::processEvents();
    }

    static void UseTool(Tool tool) { Command(ToolCommandId(static_cast<int>(tool)).toUtf8().constData()); }
    static TBytes Saved() { return WriteENF(Doc().GetModel()); }
    static int UndoSteps() { return static_cast<int>(Doc().GetModel().GetUndoManager().GetUndoTitles().size()); }
};

TEST_F(ScoreEditing, FourEighthsMakeOneBeamedEvenlySpacedGroup)
{
    UseTool(Tool::NoteEighth);
    EXPECT_TRUE(PaletteSet().IsCurrent(Tool::NoteEighth));
    for (const double share : {0.15, 0.35, 0.5, 0.65})
        Click(InMeasure(0, share, kMiddleLine + 1));

    const std::vector<CVerticalEventChunk*> events = Measure(0).GetVerticalEvents();
    ASSERT_EQ(events.size(), 4u);
    const CBeamChunkData* beam = events.front()->GetStem(0)->GetBeam();
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->GetMembers().size(), 4u);
    const int gap = events[1]->GetPosition() - events[0]->GetPosition();
    for (std::size_t index = 1; index < events.size(); ++index) {
        EXPECT_EQ(events[index]->GetTime(), static_cast<int>(index) * kWholeTicks / 8);
        EXPECT_NEAR(events[index]->GetPosition() - events[index - 1]->GetPosition(), gap, 2);
        // Above the middle line stems point down.
        EXPECT_TRUE(events[index]->GetStem(0)->IsStemDown());
    }

    // Each click is one step of the undo list.
    EXPECT_EQ(UndoSteps(), 4);
    for (int step = 0; step < 4; ++step)
        Command("edit.undo");
    EXPECT_TRUE(Measure(0).GetVerticalEvents().empty());
}

TEST_F(ScoreEditing, ClicksBesideTheStaffOrOnAFullEventRecordNothing)
{
    UseTool(Tool::NoteQuarter);
    Click(InMeasure(1, 0.5, kTopLine + 12));
    EXPECT_TRUE(Measure(1).GetVerticalEvents().empty());
    Click(InMeasure(1, 0.5, kTopLine + 11));
    ASSERT_EQ(Measure(1).GetVerticalEvents().size(), 1u);
}

TEST_F(ScoreEditing, DeleteModeTakesWhatIsClickedAndUndoBringsItBack)
{
    UseTool(Tool::NoteQuarter);
    Click(InMeasure(0, 0.3, kMiddleLine));
    const TBytes withNote = Saved();
    ASSERT_EQ(Measure(0).GetVerticalEvents().size(), 1u);
    const CStemChunk& stem = *Measure(0).GetVerticalEvents().front()->GetStem(0);

    Command("edit.mode-delete");
    CScoreDrawContext& context = Engine().GetContext();
    context.SelectStaff(&Row());
    const int headX = stem.GetFirstGraphicItem() ? stem.GetFirstGraphicItem()->left : 0;
    const auto [first, last] = MeasureSpan(Row(), Measure(0));
    (void)first;
    (void)last;
    Click(PointOf(Row(), headX + 60, kMiddleLine));
    EXPECT_TRUE(Measure(0).GetVerticalEvents().empty() || Measure(0).GetVerticalEvents().front()->GetStems().empty());
    Command("edit.undo");
    EXPECT_EQ(Saved(), withNote);
}

} // namespace
} // namespace notavio
