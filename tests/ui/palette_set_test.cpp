#include "ui/view/palettes/palette_bar.h"
#include "ui/view/palettes/palette_set.h"
#include "ui/view/palettes/tool_box.h"
#include "ui/view/palettes/tool_icons.h"

#include <QMainWindow>
#include <QScreen>

#include <gmock/gmock.h>

namespace notavio {
namespace {

constexpr int Id(Tool tool)
{
    return static_cast<int>(tool);
}

std::vector<Tool> Selected(const CPaletteSet& set)
{
    std::vector<Tool> tools;
    for (int index = 0; index < kToolCount; ++index)
        if (set.IsSelected(ToolAfter(kFirstTool, index)))
            tools.push_back(ToolAfter(kFirstTool, index));
    return tools;
}

TEST(PaletteSet, DotsStayWithTheValueTheyLengthen)
{
    struct TCase {
        std::vector<Tool> chosen;
        std::vector<Tool> selected;
    };
    const TCase cases[]{
        {{Tool::NoteEighth, Tool::Dot}, {Tool::NoteEighth, Tool::Dot}},
        {{Tool::NoteEighth, Tool::Dot, Tool::NoteQuarter}, {Tool::NoteQuarter}},
        {{Tool::NoteEighth, Tool::Dot, Tool::NoteEighth}, {Tool::Dot}},
        {{Tool::RestHalf, Tool::DoubleDot, Tool::Dot}, {Tool::RestHalf, Tool::Dot}},
        {{Tool::NoteDoubleWhole, Tool::Dot}, {Tool::Dot}},
        {{Tool::Dot, Tool::TrebleClef}, {Tool::TrebleClef}},
    };
    for (const TCase& test : cases) {
        CPaletteSet set;
        for (const Tool tool : test.chosen)
            EXPECT_TRUE(set.SelectTool(Id(tool)));
        EXPECT_EQ(Selected(set), test.selected) << Id(test.chosen.back());
    }
}

TEST(PaletteSet, BeamsAndGraceNotesWaitForAShortValue)
{
    CPaletteSet set;
    EXPECT_FALSE(set.IsEnabled(Tool::RightBeam));
    EXPECT_FALSE(set.IsEnabled(Tool::GraceNote));
    set.SelectTool(Id(Tool::Note32nd));
    for (const Tool tool : {Tool::RightBeam, Tool::MiddleBeam, Tool::LeftBeam, Tool::GraceNote})
        EXPECT_TRUE(set.IsEnabled(tool));
    set.SelectTool(Id(Tool::Note64th));
    EXPECT_TRUE(set.IsEnabled(Tool::LeftBeam));
    EXPECT_FALSE(set.IsEnabled(Tool::GraceNote));
    set.SelectTool(Id(Tool::NoteQuarter));
    EXPECT_FALSE(set.IsEnabled(Tool::MiddleBeam));

    // Beam tools are not exclusive among the other tools, but among themselves.
    set.SelectTool(Id(Tool::NoteEighth));
    set.SelectTool(Id(Tool::RightBeam));
    set.SelectTool(Id(Tool::LeftBeam));
    EXPECT_EQ(Selected(set), (std::vector{Tool::NoteEighth, Tool::LeftBeam}));
    EXPECT_EQ(set.GetCurrentTool(), Tool::NoteEighth);
}

TEST(PaletteSet, CursorIdsTellToolStemAndMode)
{
    CPaletteSet set;
    set.SelectTool(Id(Tool::Note16th));
    set.SelectTool(Id(Tool::MiddleBeam));
    set.SetModeFlags(static_cast<std::uint32_t>(EditMode::StemDown), static_cast<std::uint32_t>(EditMode::StemDown));
    set.RefreshToolCursor(false, false, false);
    EXPECT_EQ(set.GetCursorId(), 16405 + 2048 + 832);
    set.SetMode(EditMode::Delete);
    set.RefreshToolCursor(false, false, false);
    EXPECT_EQ(set.GetCursorId(), 16405 + 512 + 832);

    CPaletteSet letters;
    letters.SetRehearsalLetters(true);
    letters.SelectTool(Id(Tool::Rehearsal4));
    EXPECT_EQ(letters.GetCursorId(), 20015);
    letters.SetMode(EditMode::Delete);
    letters.RefreshToolCursor(false, false, false);
    EXPECT_EQ(letters.GetCursorId(), 20005);

    // Without a tool, Insert mode has nothing to show but the arrow.
    CPaletteSet none;
    none.RefreshToolCursor(false, false, false);
    EXPECT_TRUE(none.HasMode(EditMode::ArrowCursor));
    none.SetMode(EditMode::Delete);
    none.RefreshToolCursor(false, false, false);
    EXPECT_FALSE(none.HasMode(EditMode::ArrowCursor));
}

TEST(PaletteSet, ToggledModesComeBackToWhatWasOnBefore)
{
    CPaletteSet set;
    set.SetMode(EditMode::Zoom);
    set.ToggleMode(EditMode::Select);
    EXPECT_TRUE(set.HasMode(EditMode::Select));
    set.ToggleMode(EditMode::Select);
    EXPECT_TRUE(set.HasMode(EditMode::Zoom));

    set.SetMode(EditMode::Select);
    set.RememberTools();
    set.ToggleMode(EditMode::Select);
    EXPECT_TRUE(set.HasMode(EditMode::Insert));
}

TEST(PaletteSet, RestoredToolsComeBackWithTheirBeamAndDot)
{
    CPaletteSet set;
    set.SelectTool(Id(Tool::NoteEighth));
    set.SelectTool(Id(Tool::Dot));
    set.SelectTool(Id(Tool::RightBeam));
    set.SetMode(EditMode::Delete);
    set.RememberTools();
    set.ClearSelection(true);
    EXPECT_EQ(set.GetCurrentTool(), Tool::None);
    set.SetMode(EditMode::Insert);
    set.RestoreTools();
    EXPECT_EQ(Selected(set), (std::vector{Tool::NoteEighth, Tool::RightBeam, Tool::Dot}));
    EXPECT_TRUE(set.HasMode(EditMode::Delete));
    EXPECT_FALSE(set.HasMode(EditMode::NoValueDialogs));
}

TEST(PaletteSet, OnlyToolIdsAreTools)
{
    CPaletteSet set;
    EXPECT_FALSE(set.SelectTool(16399));
    EXPECT_TRUE(set.SelectTool(kLastToolCommand));
    EXPECT_EQ(set.GetCurrentTool(), Tool::None);
}

TEST(PaletteSet, PlacementsPackCornerAndVisibility)
{
    const std::uint32_t word = PackPlacement({233, 136}, true);
    EXPECT_EQ(PlacementPoint(word), QPoint(233, 136));
    EXPECT_TRUE(PlacementVisible(word));
    EXPECT_EQ(PlacementPoint(PackPlacement({-5, 5000}, false)), QPoint(0, 5000 & 0xFFF));
}

TEST(PaletteSet, EveryToolButOneFamilyHasAButtonNameAndPicture)
{
    for (int index = 0; index < kToolCount; ++index) {
        const Tool tool = ToolAfter(kFirstTool, index);
        if (IsToolIn(tool, Tool::HeadShape0, Tool::HeadShape5) || tool == Tool::PercussionClef)
            continue;
        EXPECT_GE(GetToolPalette(tool), 0) << Id(tool);
        EXPECT_FALSE(GetToolName(Id(tool)).empty()) << Id(tool);
        const QImage picture = RenderToolIcon(GetToolIcon(Id(tool)), 24, Qt::black).toImage();
        bool inked = false;
        for (int y = 0; y < picture.height() && !inked; ++y)
            for (int x = 0; x < picture.width() && !inked; ++x)
                inked = qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_TRUE(inked) << Id(tool);
    }
    EXPECT_EQ(GetToolTip(Id(Tool::NoteWhole)), "Note 1/1 (1)");
    EXPECT_EQ(GetToolTip(Id(Tool::Rehearsal3)), "Rehearsal");
    EXPECT_EQ(GetToolTip(Id(Tool::EndingEnd)), "End alt rep");
}

class ToolBoxes : public testing::Test {
protected:
    QMainWindow window;
    std::vector<int> posted;
    CQxToolBox box{&window, 16384, "Box", [this](int command) { posted.push_back(command); }};
};

TEST_F(ToolBoxes, ColumnsLayOutRowsOfButtons)
{
    box.SetButtonSize({23, 23});
    box.SetColumns(2);
    for (int command = 16400; command < 16405; ++command)
        box.AddButton({command});
    EXPECT_EQ(box.LayOut(true), QSize(2 * 23 + 4, 3 * 23 + 4));
}

TEST_F(ToolBoxes, InertCellsPostNothingAndButtonsPostTheirCommand)
{
    box.SetButtonSize({23, 23});
    CQxToolBoxBtn* inert = box.AddButton({kInertCell});
    CQxToolBoxBtn* button = box.AddButton({16403});
    box.LayOut(true);
    box.show();
    QTest::mouseClick(inert, Qt::LeftButton);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(inert->GetState(), CQxToolBoxBtn::Normal);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(posted, std::vector{16403});
}

TEST_F(ToolBoxes, AFlyoutOpensWhenHeldAndAMovedOneStaysOpen)
{
    box.SetButtonSize({23, 23});
    CQxToolBoxBtn* face = box.AddButton({16403});
    CQxToolBox* flyout = box.CreateFlyout(*face, 16378, "Notes");
    for (int command = 16400; command < 16409; ++command)
        flyout->AddButton({command});
    box.LayOut(true);
    box.show();

    QTest::mousePress(face, Qt::LeftButton);
    QTest::qWait(CQxToolBoxBtn::kFlyoutDelayMs + 200);
    EXPECT_TRUE(flyout->isVisible());
    EXPECT_EQ(posted, std::vector{16403});

    // Chosen where it opened, the flyout closes and lends its face.
    QTest::mouseClick(flyout->FindButton(16405), Qt::LeftButton);
    EXPECT_FALSE(flyout->isVisible());
    EXPECT_EQ(face->GetCommandId(), 16405);

    face->OpenFlyout();
    flyout->move(flyout->pos() + QPoint(40, 40));
    QTest::mouseClick(flyout->FindButton(16401), Qt::LeftButton);
    EXPECT_TRUE(flyout->isVisible());
    EXPECT_EQ(face->GetCommandId(), 16401);
    EXPECT_EQ(posted.back(), 16401);
}

TEST_F(ToolBoxes, ASliderKeepsItsValueInRangeAndReportsChanges)
{
    CQxToolBoxSlider* slider = box.AddSlider(33000);
    slider->SetRange(0, 100);
    slider->SetValue(150);
    EXPECT_EQ(slider->GetValue(), 100);
    EXPECT_EQ(posted, std::vector{33000});
    slider->SetValue(100);
    EXPECT_EQ(posted.size(), 1u);
    box.LayOut(true);
    box.show();
    QTest::mousePress(slider, Qt::LeftButton, {}, {2, 8});
    QMouseEvent drag(QEvent::MouseMove, QPointF(7, 8), slider->mapToGlobal(QPointF(7, 8)), Qt::NoButton, Qt::LeftButton,
                     {});
    QApplication::sendEvent(slider, &drag);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, {7, 8});
    EXPECT_EQ(slider->GetValue(), 0);
    EXPECT_EQ(posted.back(), 33000);
}

TEST(PaletteWindows, APaletteShownOnAnotherMovesAsideAndARecycledOneTakesItsPlace)
{
    QMainWindow window;
    CPaletteSet& set = PaletteSet();
    ASSERT_TRUE(set.BuildPalettes(window, [](int) {}));
    set.ShowAll(false);
    CPaletteBar& notes = *set.GetPalette(0);
    CPaletteBar& tempo = *set.GetPalette(5);
    notes.move(300, 300);
    tempo.move(300, 300);
    notes.show();
    set.ShowPalette(16389, 0, true); // Shift and Ctrl: no recycling
    EXPECT_TRUE(tempo.isVisible());
    EXPECT_EQ(tempo.pos(), QPoint(316, 316));

    set.ShowAll(false);
    set.GetPalette(6)->move(500, 200);
    set.GetPalette(6)->show();
    set.ShowPalette(16388, 0);
    EXPECT_FALSE(set.GetPalette(6)->isVisible());
    EXPECT_TRUE(set.GetPalette(4)->isVisible());
    EXPECT_EQ(set.GetPalette(4)->pos(), QPoint(500, 200));
    set.DestroyPalettes();
}

TEST(PaletteWindows, AStoredStateIsBroughtOntoTheScreenAndIntoOneMode)
{
    QMainWindow window;
    CPaletteSet& set = PaletteSet();
    ASSERT_TRUE(set.BuildPalettes(window, [](int) {}));
    set.SetActiveView(nullptr);
    CPaletteState state;
    state.valid = true;
    state.modes = static_cast<std::uint32_t>(EditMode::Insert) | static_cast<std::uint32_t>(EditMode::Delete) |
                  static_cast<std::uint32_t>(EditMode::AutoBeaming);
    state.palettes[0] = {true, {30000, -400}};
    state.flyouts[0] = {true, {-9000, 9000}};
    state.selected[ToolIndex(Tool::NoteHalf)] = true;
    set.SetActiveView(&state);
    EXPECT_TRUE(set.HasMode(EditMode::Insert));
    EXPECT_FALSE(set.HasMode(EditMode::Delete));
    EXPECT_TRUE(set.HasMode(EditMode::AutoBeaming));
    EXPECT_TRUE(set.IsCurrent(Tool::NoteHalf));
    const QRect screen = window.screen()->availableGeometry();
    for (QWidget* shown : {static_cast<QWidget*>(set.GetPalette(0)), static_cast<QWidget*>(set.GetFlyout(0))}) {
        EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(screen.contains(shown->pos())) << shown->pos().x() << "," << shown->pos().y();
    }
    set.SetActiveView(nullptr);
    set.DestroyPalettes();
}

} // namespace
} // namespace notavio
