#include "base/settings/properties.h"
#include "base/settings/settings.h"
#include "model/drawing/score_draw_context.h"
#include "model/layout/line_staff.h"
#include "model/layout/score_line.h"
#include "model/layout/score_page.h"
#include "model/operations/undo_manager.h"
#include "model/operations/undo_transaction.h"
#include "model/score/enf_file.h"
#include "model/score/measure.h"
#include "model/score/new_score.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/score_document.h"
#include "model/score/selection.h"
#include "model/score/staff.h"
#include "model/score/staff_position.h"
#include "model/score/system_manager.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/measure_chunk.h"
#include "model/symbols/notes/beam_chunk.h"
#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/rest_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/tabulature_chunks.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/text_chunk.h"
#include "tests/support/score_window.h"
#include "ui/framework/conversions.h"

#include "editing/entry/score_text_editor.h"
#include "ui/view/palettes/palette_commands.h"
#include "ui/view/palettes/palette_set.h"
#include "ui/view/undo_redo_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QTimer>

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <cmath>

namespace notavio {
namespace {

void AnswerFirst(QDialog& dialog);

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

    static QPoint PointOfSymbol(const CChunk& symbol)
    {
        const CGraphicItem* item = Engine().FindItem(symbol);
        EXPECT_NE(item, nullptr);
        return item ? PointOfItem(*item) : QPoint();
    }
    // On its head, in the column of its stem.
    static QPoint PointOfNote(const CNoteChunk& note)
    {
        const CGraphicItem& stem = *Engine().FindItem(*note.GetStem());
        return PointOf(*stem.GetRow(), stem.left + (stem.right - stem.left) / 3, OnStaff(LineOf(note.GetPitch())));
    }
    static QPoint PointOfItem(const CGraphicItem& item)
    {
        const int fineY = (item.bottom + item.top) / 2;
        return PointOf(*item.GetRow(), (item.left + item.right) / 2, OnStaff(LineOf(fineY / kFinePerStep)));
    }

    // A chord of two quarters at the start of the first bar, to work on.
    static CNoteChunk& AddChord()
    {
        UseTool(Tool::NoteQuarter);
        Click(InMeasure(0, 0.3, kMiddleLine - 2));
        CStemChunk& stem = *Measure(0).GetVerticalEvents().front()->GetStem(0);
        Click(PointOfNote(*stem.GetFirstNote()) + QPoint(0, -12));
        PaletteSet().ClearSelection(true);
        return *stem.GetFirstNote();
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

TEST_F(ScoreEditing, DeleteModeTakesWhatItsToolMayTake)
{
    const CNoteChunk& note = AddChord();
    UseTool(Tool::DynamicP);
    Click(InMeasure(1, 0.4, kBottomLine - 6));
    ASSERT_EQ(Measure(1).ListChunks<CChunk>(tag::kDynamics).size(), 1u);
    const TBytes full = Saved();

    // A note tool in Delete mode leaves the dynamics alone; without a tool anything goes.
    UseTool(Tool::NoteQuarter);
    Command("edit.mode-delete");
    const CChunk& mark = *Measure(1).ListChunks<CChunk>(tag::kDynamics).front();
    Click(PointOfSymbol(mark));
    EXPECT_EQ(Measure(1).ListChunks<CChunk>(tag::kDynamics).size(), 1u);
    Click(PointOfNote(note));
    EXPECT_TRUE(Measure(0).GetVerticalEvents().empty() || Measure(0).GetVerticalEvents().front()->GetStems().empty());

    Command("edit.delete-tool-toggle");
    EXPECT_EQ(PaletteSet().GetCurrentTool(), Tool::None);
    Click(PointOfSymbol(*Measure(1).ListChunks<CChunk>(tag::kDynamics).front()));
    EXPECT_TRUE(Measure(1).ListChunks<CChunk>(tag::kDynamics).empty());
    Command("edit.delete-tool-toggle");
    EXPECT_EQ(PaletteSet().GetCurrentTool(), Tool::NoteQuarter);

    Command("edit.undo");
    Command("edit.undo");
    EXPECT_TRUE(Saved() == full);
}

TEST_F(ScoreEditing, MarksOnStemsGoWithTheirOwnToolInDeleteMode)
{
    const CNoteChunk& note = AddChord();
    for (const Tool tool :
         {Tool::Staccato, Tool::Accent, Tool::Sforzato, Tool::Sforzando, Tool::Tremolo2, Tool::DownBow}) {
        const TBytes before = Saved();
        UseTool(tool);
        Click(PointOfNote(note));
        EXPECT_TRUE(Saved() != before) << static_cast<int>(tool);
        Command("edit.mode-delete");
        Click(PointOfNote(note));
        EXPECT_TRUE(Saved() == before) << static_cast<int>(tool);
        EXPECT_FALSE(Measure(0).GetVerticalEvents().empty());
    }
}

TEST_F(ScoreEditing, TheToolsOfAScoreComeBackWithIt)
{
    UseTool(Tool::Note16th);
    UseTool(Tool::Dot);
    Command("edit.auto-beaming");
    EXPECT_FALSE(PaletteSet().HasMode(EditMode::AutoBeaming));
    user.ExpectFileDialog(folder / "tools");
    Key(Qt::Key_S, Qt::ControlModifier);
    Command("file.close");
    PaletteSet().ClearSelection(true);

    user.ExpectFileDialog(folder / "tools.enf");
    Command("file.open");
    EXPECT_TRUE(PaletteSet().IsCurrent(Tool::Note16th));
    EXPECT_TRUE(PaletteSet().IsCurrent(Tool::Dot));
    EXPECT_FALSE(PaletteSet().HasMode(EditMode::AutoBeaming));
    EXPECT_TRUE(PaletteSet().HasMode(EditMode::AutoSpacing));
}

TEST_F(ScoreEditing, ABandSelectsWhatItCoversAndDeleteTakesIt)
{
    UseTool(Tool::NoteQuarter);
    for (const double share : {0.2, 0.4, 0.6})
        Click(InMeasure(0, share, kMiddleLine));
    ASSERT_EQ(Measure(0).GetVerticalEvents().size(), 3u);
    const TBytes notes = Saved();

    Command("edit.mode-select");
    PaletteSet().ClearSelection(true);
    Drag(InMeasure(0, 0.05, kTopLine + 4), InMeasure(0, 0.55, kBottomLine - 4));
    ASSERT_NE(Engine().GetSelection(), nullptr);
    const std::vector<CChunk*> chosen = Engine().GetSelection()->GetChunks();
    EXPECT_FALSE(chosen.empty());
    EXPECT_TRUE(std::ranges::all_of(chosen, &CChunk::IsSelected));

    Command("edit.delete");
    const auto stems = [] {
        int count = 0;
        for (const CVerticalEventChunk* event : Measure(0).GetVerticalEvents())
            count += static_cast<int>(event->GetStems().size());
        return count;
    };
    EXPECT_EQ(stems(), 1);
    EXPECT_EQ(Engine().GetSelection(), nullptr);
    Command("edit.undo");
    EXPECT_TRUE(Saved() == notes);

    // Ctrl and a click take up the tool of what is clicked.
    const CStemChunk& stem = *Measure(0).GetVerticalEvents().back()->GetStem(0);
    const QPoint head = PointOfNote(*stem.GetFirstNote());
    MoveMouse(head);
    QTest::mouseClick(&View(), Qt::LeftButton, Qt::ControlModifier, head);
    EXPECT_TRUE(PaletteSet().IsCurrent(Tool::NoteQuarter));
    EXPECT_TRUE(PaletteSet().HasMode(EditMode::Insert));
}

TEST_F(ScoreEditing, ShiftNudgesForAWhileAndCtrlArrowsMoveTheSelection)
{
    UseTool(Tool::NoteQuarter);
    Click(InMeasure(0, 0.3, kMiddleLine));
    QApplication::processEvents();
    QTest::keyPress(&View(), Qt::Key_Shift);
    EXPECT_TRUE(PaletteSet().HasMode(EditMode::Nudge));
    EXPECT_EQ(PaletteSet().GetCurrentTool(), Tool::None);
    QTest::keyRelease(&View(), Qt::Key_Shift);
    EXPECT_TRUE(PaletteSet().HasMode(EditMode::Insert));
    EXPECT_TRUE(PaletteSet().IsCurrent(Tool::NoteQuarter));

    const CNoteChunk& note = *Measure(0).GetVerticalEvents().front()->GetStem(0)->GetFirstNote();
    const int pitch = note.GetPitch();
    Command("edit.select-all");
    Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(LineOf(note.GetPitch()), LineOf(pitch) + 1);
    Key(Qt::Key_Down, Qt::ControlModifier);
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(LineOf(note.GetPitch()), LineOf(pitch) - 1);
}

TEST_F(ScoreEditing, WholeBarsBySelectAllAndByTheRightButton)
{
    Command("edit.select-all");
    ASSERT_NE(Engine().GetSelection(), nullptr);
    const CSystemManager& grid = Score().GetPart(0)->GetSystemManager();
    EXPECT_EQ(Engine().GetSelection()->GetMeasures().size(),
              static_cast<std::size_t>(grid.GetSystemCount() * grid.GetStaffCount()));

    Command("edit.mode-select");
    const QPoint from = InMeasure(1, 0.2, kTopLine + 2);
    const QPoint to = InMeasure(2, 0.5, kBottomLine);
    MoveMouse(from);
    QTest::mousePress(&View(), Qt::RightButton, {}, from);
    MoveMouse(to, Qt::RightButton);
    QTest::mouseRelease(&View(), Qt::RightButton, {}, to);
    ASSERT_NE(Engine().GetSelection(), nullptr);
    const std::vector<CMeasure*> bars = Engine().GetSelection()->GetMeasures();
    EXPECT_EQ(bars.size(), 2u);
    EXPECT_TRUE(
        std::ranges::all_of(bars, [](const CMeasure* measure) { return measure->GetStaff()->GetIndex() == 0; }));
}

TEST_F(ScoreEditing, ASpannerToolSpansTheNotesOfItsBand)
{
    UseTool(Tool::NoteQuarter);
    for (const double share : {0.2, 0.4, 0.6})
        Click(InMeasure(0, share, kMiddleLine - 1));
    const TBytes notes = Saved();
    for (const Tool tool :
         {Tool::Legato, Tool::CrescendoHairpin, Tool::DecrescendoText, Tool::Accelerando, Tool::OttavaAlta, Tool::Trill,
          Tool::Triplet, Tool::Duplet, Tool::Arpeggio, Tool::PedalLine, Tool::PedalLineWithText}) {
        UseTool(tool);
        Drag(InMeasure(0, 0.05, kTopLine + 4), InMeasure(0, 0.7, kBottomLine - 4));
        EXPECT_TRUE(Saved() != notes) << static_cast<int>(tool);
        EXPECT_EQ(Engine().GetSelection(), nullptr);
        Command("edit.undo");
        EXPECT_TRUE(Saved() == notes) << static_cast<int>(tool);
    }
}

TEST_F(ScoreEditing, ANudgedSymbolFollowsThePointerInOneUndoStep)
{
    UseTool(Tool::DynamicF);
    Click(InMeasure(1, 0.3, kBottomLine - 6));
    const TBytes placed = Saved();
    const int stepsBefore = UndoSteps();
    auto& mark = dynamic_cast<CMeasureChunk&>(*Measure(1).ListChunks<CChunk>(tag::kDynamics).front());
    const int x = mark.GetPosition();

    Command("edit.mode-nudge");
    const QPoint from = PointOfSymbol(mark);
    MoveMouse(from);
    QTest::mousePress(&View(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step)
        MoveMouse(from + QPoint(10 * step, 0), Qt::LeftButton);
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, from + QPoint(40, 0));
    EXPECT_GT(mark.GetPosition(), x);
    EXPECT_EQ(UndoSteps(), stepsBefore + 1);
    Command("edit.undo");
    EXPECT_TRUE(Saved() == placed);
}

TEST_F(ScoreEditing, PaletteAndModeCommandsDoTheirJob)
{
    CPaletteSet& palette = PaletteSet();
    ASSERT_TRUE(palette.HasPalettes());
    EXPECT_TRUE(palette.IsAttached());
    Command("view.palettes-hide-all");
    for (int index = 0; index < kPaletteCount; ++index)
        EXPECT_FALSE(palette.IsPaletteVisible(index));
    Key(Qt::Key_F6);
    EXPECT_TRUE(palette.IsPaletteVisible(5));
    Command("view.palettes-reset");
    EXPECT_TRUE(palette.IsPaletteVisible(0));
    EXPECT_FALSE(palette.IsPaletteVisible(5));

    // A tool of a hidden palette brings it up.
    UseTool(Tool::Allegro);
    EXPECT_TRUE(palette.IsPaletteVisible(5));

    // X: Delete mode, then delete without a tool, then the tool again.
    UseTool(Tool::NoteQuarter);
    Key(Qt::Key_X);
    EXPECT_TRUE(palette.HasMode(EditMode::Delete));
    EXPECT_TRUE(palette.IsCurrent(Tool::NoteQuarter));
    Key(Qt::Key_X);
    EXPECT_EQ(palette.GetCurrentTool(), Tool::None);
    Key(Qt::Key_X);
    EXPECT_TRUE(palette.IsCurrent(Tool::NoteQuarter));
    Key(Qt::Key_C);
    EXPECT_TRUE(palette.HasMode(EditMode::Insert));

    // D and V choose their tools, and a second press swaps Insert and Delete.
    Key(Qt::Key_D);
    EXPECT_TRUE(palette.IsCurrent(Tool::Dot));
    Key(Qt::Key_D);
    EXPECT_TRUE(palette.HasMode(EditMode::Delete));
    Key(Qt::Key_D);
    EXPECT_TRUE(palette.HasMode(EditMode::Insert));

    // A cycles the beam tools once a short value is chosen; Z toggles the cluster.
    Key(Qt::Key_4);
    EXPECT_TRUE(palette.IsCurrent(Tool::NoteEighth));
    Key(Qt::Key_A);
    EXPECT_TRUE(palette.IsCurrent(Tool::RightBeam));
    Key(Qt::Key_A);
    EXPECT_TRUE(palette.IsCurrent(Tool::MiddleBeam));
    Key(Qt::Key_Z);
    EXPECT_TRUE(palette.IsCurrent(Tool::Cluster));
    Key(Qt::Key_Z);
    EXPECT_TRUE(palette.IsCurrent(Tool::NoteEighth));

    // S flips the stems of the notes to come.
    const bool inverted = palette.HasMode(EditMode::InvertStem);
    Key(Qt::Key_S);
    EXPECT_NE(palette.HasMode(EditMode::InvertStem), inverted);
    Key(Qt::Key_O);
    EXPECT_TRUE(palette.HasMode(EditMode::Select));
    Key(Qt::Key_O);
    EXPECT_TRUE(palette.HasMode(EditMode::Insert));

    user.Expect<QMessageBox>([](QMessageBox& hint) {
        EXPECT_TRUE(hint.text().startsWith("HINTS"));
        hint.checkBox()->setChecked(true);
        hint.accept();
    });
    Command("view.hidden-symbols");
    EXPECT_TRUE(palette.HasMode(EditMode::HiddenSymbols));
    Command("view.hidden-symbols");
    Command("view.hidden-symbols"); // the hint does not come again
    EXPECT_TRUE(palette.HasMode(EditMode::HiddenSymbols));
}

TEST_F(ScoreEditing, TiesAndGlissandosJoinANoteToTheNext)
{
    UseTool(Tool::NoteQuarter);
    Click(InMeasure(0, 0.3, kMiddleLine));
    Click(InMeasure(0, 0.7, kMiddleLine));
    ASSERT_EQ(Measure(0).GetVerticalEvents().size(), 2u);
    CNoteChunk& first = *Measure(0).GetVerticalEvents().front()->GetStem(0)->GetFirstNote();
    const TBytes notes = Saved();

    UseTool(Tool::Tie);
    Click(PointOfNote(first));
    EXPECT_NE(first.GetNextTiedNote(), nullptr);
    Command("edit.mode-delete");
    Click(PointOfNote(first));
    EXPECT_EQ(first.GetNextTiedNote(), nullptr);
    EXPECT_TRUE(Saved() == notes);

    for (const Tool tool : {Tool::MultipleTie, Tool::Glissando, Tool::LongTremolo2}) {
        UseTool(tool);
        Click(PointOfNote(first));
        EXPECT_TRUE(Saved() != notes) << static_cast<int>(tool);
        Command("edit.undo");
        EXPECT_TRUE(Saved() == notes) << static_cast<int>(tool);
    }
}

TEST_F(ScoreEditing, TheUndoListUndoesAsManyStepsAsItsMarkedRows)
{
    UseTool(Tool::NoteQuarter);
    const TBytes empty = Saved();
    for (const double share : {0.2, 0.4, 0.6, 0.8})
        Click(InMeasure(0, share, kMiddleLine));
    UseTool(Tool::DynamicP);
    Click(InMeasure(1, 0.5, kBottomLine - 6));
    QApplication::processEvents();

    Command("edit.undo-list");
    auto* list = Workspace().Window().findChild<CDialogUndoRedo*>("undo-list");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->GetList().count(), 5);
    EXPECT_EQ(list->GetList().item(0)->text(), "Insert 'p' dynamics");
    EXPECT_EQ(list->GetText().text(), "Undo 1 action");
    const QRect fourth = list->GetList().visualItemRect(list->GetList().item(3));
    QTest::mouseMove(list->GetList().viewport(), fourth.center());
    EXPECT_EQ(list->GetText().text(), "Undo 4 actions");
    EXPECT_EQ(list->GetList().selectedItems().size(), 4);
    QTest::mouseClick(list->GetList().viewport(), Qt::LeftButton, {}, fourth.center());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(Doc().GetModel().GetUndoManager().GetUndoTitles().size(), 1u);

    Command("edit.redo-list");
    auto* redo = Workspace().Window().findChild<CDialogUndoRedo*>("redo-list");
    ASSERT_NE(redo, nullptr);
    const QRect last = redo->GetList().visualItemRect(redo->GetList().item(3));
    QTest::mouseMove(redo->GetList().viewport(), last.center());
    EXPECT_EQ(redo->GetText().text(), "Redo 4 actions");
    QTest::mouseClick(redo->GetList().viewport(), Qt::LeftButton, {}, last.center());
    EXPECT_EQ(Doc().GetModel().GetUndoManager().GetUndoTitles().size(), 5u);
    for (int step = 0; step < 5; ++step)
        Command("edit.undo");
    EXPECT_TRUE(Saved() == empty);
}

TEST_F(ScoreEditing, ZoomAndHandModesLookAroundWithoutEditing)
{
    const TBytes before = Saved();
    Key(Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(PaletteSet().HasMode(EditMode::Zoom));
    const double zoom = View().GetZoom();
    Drag(InMeasure(0, 0.1, kTopLine + 4), InMeasure(1, 0.9, kBottomLine - 4));
    EXPECT_GT(View().GetZoom(), zoom);
    const double close = View().GetZoom();
    const QPoint point = InMeasure(0, 0.5, kMiddleLine);
    QTest::mouseClick(&View(), Qt::RightButton, {}, point);
    EXPECT_NEAR(View().GetZoom(), close * M_SQRT1_2, close * 0.02);

    Command("edit.mode-hand");
    const QPoint scrolled = View().GetScrollPosition();
    Drag(point, point + QPoint(-40, -30));
    EXPECT_NE(View().GetScrollPosition(), scrolled);
    EXPECT_TRUE(Saved() == before);
}

TEST_F(ScoreEditing, AnEndingStartsAtOneClickAndEndsAtTheNext)
{
    CBarlineChunk& start = *Measure(0).GetBarline(false);
    CBarlineChunk& end = *Measure(1).GetBarline(false);
    View().repaint(); // barlines get their items when they are drawn
    UseTool(Tool::EndingStart);
    user.Expect<QDialog>(AnswerFirst);
    Click(PointOfSymbol(start) + QPoint(0, 2));
    EXPECT_EQ(start.GetEndingMask(), 1u);
    EXPECT_FALSE(start.EndsEnding());
    EXPECT_TRUE(PaletteSet().IsCurrent(Tool::EndingEnd));
    Click(PointOfSymbol(end) + QPoint(0, 2));
    EXPECT_TRUE(end.EndsEnding());
    EXPECT_TRUE(PaletteSet().IsCurrent(Tool::EndingStart));

    Command("edit.mode-delete");
    Click(PointOfSymbol(start) + QPoint(0, 2));
    EXPECT_EQ(start.GetEndingMask(), 0u);
    EXPECT_FALSE(end.EndsEnding());
}

TEST_F(ScoreEditing, EscapePutsTheToolsAwayAndAClickOpensProperties)
{
    UseTool(Tool::DynamicF);
    Click(InMeasure(1, 0.3, kBottomLine - 6));
    const CChunk& mark = *Measure(1).ListChunks<CChunk>(tag::kDynamics).front();
    Key(Qt::Key_Escape);
    EXPECT_TRUE(PaletteSet().HasMode(EditMode::Properties));
    EXPECT_EQ(PaletteSet().GetCurrentTool(), Tool::None);
    const TBytes before = Saved();
    bool asked = false;
    user.Expect<QDialog>([&](QDialog& dialog) {
        asked = true;
        dialog.reject();
    });
    Click(PointOfSymbol(mark));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(Saved() == before);
}

TEST_F(ScoreEditing, TextsAndLyricsAreTypedInPlace)
{
    UseTool(Tool::Text);
    const TBytes empty = Saved();
    Click(InMeasure(1, 0.3, kTopLine + 6));
    ASSERT_TRUE(Engine().IsEditingText());
    QTest::keyClicks(&View(), "Dolce 1");
    // Any character that a keyboard gives, not only those of ASCII.
    QKeyEvent accented(QEvent::KeyPress, Qt::Key_Egrave, {}, QString::fromUtf8("\u00e8"));
    QApplication::sendEvent(&View(), &accented);
    EXPECT_EQ(Engine().GetTextEditor()->GetText().GetText(), "Dolce 1\u00e8");
    QTest::keyClick(&View(), Qt::Key_Backspace);
    QTest::keyClick(&View(), Qt::Key_Escape);
    EXPECT_FALSE(Engine().IsEditingText());
    const auto texts = Measure(1).ListChunks<CTextChunk>(tag::kText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.front()->GetText(), "Dolce 1");
    Command("edit.undo");
    EXPECT_TRUE(Saved() == empty);

    UseTool(Tool::NoteQuarter);
    Click(InMeasure(0, 0.3, kMiddleLine));
    Click(InMeasure(0, 0.7, kMiddleLine));
    const auto events = Measure(0).GetVerticalEvents();
    ASSERT_EQ(events.size(), 2u);
    UseTool(Tool::Lyric);
    Click(PointOfNote(*events[0]->GetStem(0)->GetFirstNote()));
    ASSERT_TRUE(Engine().IsEditingText());
    QTest::keyClicks(&View(), "la-lo");
    QTest::keyClick(&View(), Qt::Key_Escape);
    EXPECT_EQ(events[0]->GetLyric(0).GetText(), "la");
    EXPECT_EQ(events[0]->GetLyric(0).GetSeparator(), '-');
    EXPECT_EQ(events[1]->GetLyric(0).GetText(), "lo");

    // Backspace at the start of a syllable goes back and takes the hyphen away; Enter goes down a line.
    Click(PointOfNote(*events[1]->GetStem(0)->GetFirstNote()));
    QTest::keyClick(&View(), Qt::Key_Home);
    QTest::keyClick(&View(), Qt::Key_Backspace);
    EXPECT_EQ(events[0]->GetLyric(0).GetSeparator(), ' ');
    QTest::keyClick(&View(), Qt::Key_Return);
    QTest::keyClicks(&View(), "two");
    QTest::keyClick(&View(), Qt::Key_Escape);
    EXPECT_EQ(events[0]->GetLyric(1).GetText(), "two");
}

TEST_F(ScoreEditing, ATablatureNoteWaitsForItsFret)
{
    // A guitar part below the piano: one tablature staff of six strings.
    TNewPart guitar;
    guitar.staves = {{.clef = ClefKind::Tablature, .lineCount = 6}};
    guitar.systemCount = 2;
    InsertNewPart(Doc().GetTransaction(), 1, guitar);
    Doc().FinishEdit();
    Engine().NextPart();
    View().OnPositionChanged();
    View().repaint();
    CLineStaff& row = *Engine().GetRow();
    ASSERT_TRUE(row.IsTablature());
    CMeasure& measure = *row.GetMeasures().front();

    UseTool(Tool::NoteQuarter);
    const auto [first, last] = MeasureSpan(row, measure);
    const QPoint point = PointOf(row, (first + last) / 2, OnStaff(measure.GetBottomLine() + 2));
    Click(point);
    ASSERT_TRUE(Engine().IsEnteringFret());
    QTest::keyClick(&View(), Qt::Key_1);
    QTest::keyClick(&View(), Qt::Key_2);
    const auto events = measure.GetVerticalEvents();
    ASSERT_EQ(events.size(), 1u);
    const auto* stem = dynamic_cast<const CTabulatureStemChunk*>(events.front()->GetMember(0));
    ASSERT_NE(stem, nullptr);
    ASSERT_EQ(stem->GetFrets().size(), 1u);
    EXPECT_EQ(stem->GetFrets().front()->GetFret(), 12);
    QTest::keyClick(&View(), Qt::Key_Backspace);
    EXPECT_EQ(stem->GetFrets().front()->GetFret(), 1);
    QTest::keyClick(&View(), Qt::Key_Space);
    EXPECT_FALSE(Engine().IsEnteringFret());
}

TEST_F(ScoreEditing, TheRightButtonWithoutAToolOffersTheScoreCommands)
{
    PaletteSet().ClearSelection(true);
    Command("edit.mode-insert");
    QStringList offered;
    QTimer::singleShot(50, [&offered] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                offered << action->text();
        QAction* selectPart = menu->actions().back();
        menu->close();
        selectPart->trigger();
    });
    const QPoint bass = InMeasure(0, 0.5, kMiddleLine, 1);
    MoveMouse(bass);
    QTest::mouseClick(&View(), Qt::RightButton, {}, bass);
    EXPECT_TRUE(offered.contains("Select entire part"));
    ASSERT_NE(Engine().GetSelection(), nullptr);
    const std::vector<CMeasure*> bars = Engine().GetSelection()->GetMeasures();
    ASSERT_FALSE(bars.empty());
    EXPECT_TRUE(
        std::ranges::all_of(bars, [](const CMeasure* measure) { return measure->GetStaff()->GetIndex() == 1; }));
}

TEST_F(ScoreEditing, AutoBeamingAndSpacingApplyToTheSelectedBars)
{
    Command("edit.auto-beaming");
    Command("edit.auto-spacing");
    ASSERT_FALSE(PaletteSet().HasMode(EditMode::AutoBeaming));
    UseTool(Tool::NoteEighth);
    for (const double share : {0.1, 0.3, 0.4, 0.7})
        Click(InMeasure(0, share, kMiddleLine));
    const auto events = Measure(0).GetVerticalEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]->GetStem(0)->GetBeam(), nullptr);
    const auto gap = [&](int index) { return events[index + 1]->GetPosition() - events[index]->GetPosition(); };
    EXPECT_GT(std::abs(gap(2) - gap(1)), 100);

    user.ExpectMessage("Please select measures first.");
    Command("edit.apply-auto-beams");
    Command("edit.select-all");
    Command("edit.apply-auto-beams");
    ASSERT_NE(events[0]->GetStem(0)->GetBeam(), nullptr);
    EXPECT_EQ(events[0]->GetStem(0)->GetBeam()->GetMembers().size(), 4u);
    Command("edit.apply-auto-spacing");
    EXPECT_NEAR(gap(2), gap(1), 2);
}

TEST_F(ScoreEditing, SpecialEditsWorkOnTheSelectedNotes)
{
    Command("edit.auto-beaming");
    UseTool(Tool::NoteEighth);
    Click(InMeasure(0, 0.2, kMiddleLine - 2));
    Click(InMeasure(0, 0.5, kMiddleLine - 2));
    const auto events = Measure(0).GetVerticalEvents();
    ASSERT_EQ(events.size(), 2u);
    CStemChunk& first = *events[0]->GetStem(0);
    CStemChunk& second = *events[1]->GetStem(0);
    ASSERT_EQ(first.GetBeam(), nullptr);

    Command("edit.mode-select");
    PaletteSet().ClearSelection(true);
    Drag(InMeasure(0, 0.05, kTopLine + 6), InMeasure(0, 0.9, kBottomLine - 6));
    ASSERT_TRUE(first.IsSelected() && second.IsSelected());
    Key(Qt::Key_B);
    ASSERT_NE(first.GetBeam(), nullptr);
    EXPECT_EQ(first.GetBeam(), second.GetBeam());

    const bool down = first.IsStemDown();
    const int steps = UndoSteps();
    Key(Qt::Key_S);
    EXPECT_NE(first.IsStemDown(), down);
    EXPECT_EQ(UndoSteps(), steps + 1);
}

TEST_F(ScoreEditing, AClickInVoiceModeMovesAStemIntoTheCurrentVoice)
{
    UseTool(Tool::NoteQuarter);
    Click(InMeasure(0, 0.4, kMiddleLine));
    const CStemChunk& stem = *Measure(0).GetVerticalEvents().front()->GetStem(0);
    ASSERT_EQ(stem.GetVoice(), 0);
    QApplication::processEvents();
    EXPECT_FALSE(Workspace().Commands().GetAction("edit.mode-voice")->isEnabled());
    Command("view.voices-by-voice");
    Command("edit.mode-voice");
    Command("edit.voice-2");
    Click(PointOfNote(*stem.GetFirstNote()));
    EXPECT_EQ(stem.GetVoice(), 1);
    Command("edit.undo");
    EXPECT_EQ(stem.GetVoice(), 0);
    Command("view.voices-black");
    EXPECT_TRUE(PaletteSet().HasMode(EditMode::Insert));
}

TEST_F(ScoreEditing, SelectedColumnsSplitSwapAndLoseTheirMarks)
{
    CNoteChunk& note = AddChord();
    UseTool(Tool::Staccato);
    Click(PointOfNote(note));
    CVerticalEventChunk& event = *Measure(0).GetVerticalEvents().front();
    ASSERT_TRUE(event.GetStem(0)->GetArticulations().HasMarkOf(Tool::Staccato));
    {
        // A second voice in the same column.
        const CUndoGroup group(Doc().GetTransaction(), "Insert rest");
        CRestChunk::Create(Doc().GetTransaction(), event, kNoVoice, NoteValue::Quarter);
    }
    Doc().FinishEdit();

    Command("edit.mode-select");
    PaletteSet().ClearSelection(true);
    Drag(InMeasure(0, 0.05, kTopLine + 6), InMeasure(0, 0.9, kBottomLine - 6));
    Key(Qt::Key_G);
    EXPECT_FALSE(event.GetStem(0)->GetArticulations().HasMarkOf(Tool::Staccato));
    for (const Qt::Key key : {Qt::Key_H, Qt::Key_L}) {
        const TBytes before = Saved();
        Drag(InMeasure(0, 0.05, kTopLine + 6), InMeasure(0, 0.9, kBottomLine - 6));
        Key(key);
        EXPECT_TRUE(Saved() != before) << key;
        Command("edit.undo");
        EXPECT_TRUE(Saved() == before) << key;
    }
}

TEST_F(ScoreEditing, ASecondTripletOverTheSameRhythmOffersTripletsEverywhere)
{
    Doc().GetProperties().Set(setting::kAutoTuplets, true);
    {
        // Three bars, each with three beamed eighths.
        CUndoTransaction& transaction = Doc().GetTransaction();
        const CUndoGroup group(transaction, "Notes");
        for (int bar = 0; bar < 3; ++bar) {
            CMeasure& measure = Measure(bar);
            CBeamChunkData* beam = CBeamChunkData::Create(transaction, *measure.GetStaff());
            for (int index = 0; index < 3; ++index) {
                auto* event = CVerticalEventChunk::Create(transaction, measure, 4000 + index * 6000);
                auto* stem = CStemChunk::Create(transaction, *event, 0, NoteValue::Eighth);
                CNoteChunk::Create(transaction, *stem, OnStaff(kMiddleLine - 2));
                beam->Associate(transaction, *stem);
            }
            beam->AutoPlace(transaction);
        }
    }
    Doc().FinishEdit();
    View().repaint();

    UseTool(Tool::Triplet);
    for (int bar = 0; bar < 2; ++bar) {
        if (bar == 1)
            user.Expect<QMessageBox>([](QMessageBox& box) {
                EXPECT_TRUE(box.text().contains("adding triplets to groups of 3 symbols containing eighth notes"))
                    << box.text().toStdString();
                box.button(QMessageBox::Yes)->click();
            });
        Drag(InMeasure(bar, 0.02, kTopLine + 6), InMeasure(bar, 0.98, kBottomLine - 6));
    }
    for (int bar = 0; bar < 3; ++bar)
        EXPECT_TRUE(Measure(bar).GetVerticalEvents().front()->GetStem(0)->IsInTuplet()) << bar;
}

enum class Target { EmptyBar, Note, Barline, DoubleBarline };

struct TToolCase {
    std::vector<Tool> tools; // chosen in this order; the last one is clicked with
    Target target;
    bool asksValue = false;                 // the tool asks for its value when it is chosen
    std::function<void(QDialog&)> answer{}; // the click asks something
};

// Ticks the first box, or picks the first entry, and says OK.
void AnswerFirst(QDialog& dialog)
{
    if (auto* box = dialog.findChild<QCheckBox*>())
        box->setChecked(true);
    if (auto* list = dialog.findChild<QComboBox*>(); list && list->count() > 0)
        list->setCurrentIndex(list->count() - 1);
    dialog.accept();
}

std::vector<TToolCase> ToolCases()
{
    std::vector<TToolCase> cases;
    const auto each = [&](Tool first, Tool last, Target target) {
        for (Tool tool = first; tool <= last; tool = ToolAfter(tool, 1))
            cases.push_back({{tool}, target});
    };
    each(Tool::NoteDoubleWhole, Tool::Note128th, Target::EmptyBar);
    each(Tool::RestDoubleWhole, Tool::Rest128th, Target::EmptyBar);
    each(Tool::Sharp, Tool::Natural, Target::Note);
    each(Tool::TrebleClef, Tool::BassClefOctaveDown, Target::EmptyBar);
    cases.push_back({{Tool::Barline}, Target::DoubleBarline});
    each(Tool::DoubleBarline, Tool::DoubleRepeat, Target::Barline);
    each(Tool::CommonTime, Tool::Time6_8, Target::EmptyBar);
    each(Tool::KeyC, Tool::KeyCFlat, Target::EmptyBar);
    each(Tool::DynamicPPP, Tool::DynamicFFF, Target::EmptyBar);
    each(Tool::Lento, Tool::Prestissimo, Target::EmptyBar);
    each(Tool::PedalDown, Tool::PedalUp, Target::EmptyBar);
    each(Tool::Rehearsal0, Tool::Rehearsal9, Target::EmptyBar);
    for (const Tool tool :
         {Tool::DynamicPPPP, Tool::DynamicFFFF, Tool::Fortepiano, Tool::ATempo, Tool::Breath, Tool::RepeatLastMeasure})
        cases.push_back({{tool}, Target::EmptyBar});
    for (const Tool tool :
         {Tool::Staccato, Tool::Tenuto, Tool::Accent, Tool::SoftAccent, Tool::Fermata, Tool::Mordent,
          Tool::InvertedMordent, Tool::Tremolo1, Tool::Tremolo2, Tool::Tremolo3, Tool::Tremolo4, Tool::Turn,
          Tool::DownBow, Tool::UpBow, Tool::Sforzato, Tool::Sforzando, Tool::Dot, Tool::DoubleDot, Tool::Cluster})
        cases.push_back({{tool}, Target::Note});
    for (const Tool tool :
         {Tool::DaCapoAlCoda, Tool::DaCapoAlFine, Tool::DalSegnoAlCoda, Tool::DaCapoAlSegno, Tool::Fine, Tool::Segno,
          Tool::DalSegnoAlFine, Tool::Coda, Tool::ToCoda, Tool::DaCapo, Tool::DalSegno})
        cases.push_back({{tool}, Target::Barline});
    cases.push_back({{Tool::Sharp, Tool::Parenthesis}, Target::Note});
    cases.push_back({{Tool::NoteEighth, Tool::RightBeam}, Target::EmptyBar});
    cases.push_back({{Tool::NoteEighth, Tool::GraceNote}, Target::EmptyBar});
    cases.push_back({{Tool::NoteQuarter, Tool::Dot}, Target::EmptyBar});
    cases.push_back({{Tool::MultiMeasureRest}, Target::EmptyBar, true});
    cases.push_back({{Tool::EndingStart}, Target::Barline, false, AnswerFirst});
    cases.push_back({{Tool::EndingEnd}, Target::Barline});
    cases.push_back({{Tool::Expression}, Target::EmptyBar, false, AnswerFirst});
    cases.push_back({{Tool::MetronomeMark}, Target::EmptyBar, false, AnswerFirst});
    cases.push_back({{Tool::CustomTime}, Target::EmptyBar, true});
    return cases;
}

TEST_F(ScoreEditing, EveryToolChangesTheScoreAndOneUndoTakesItBack)
{
    const CNoteChunk& note = AddChord();
    const CBarlineChunk& barline = *Measure(0).GetBarline(false);
    // A double barline for the plain barline tool to change.
    const CBarlineChunk& doubleBarline = *Measure(1).GetBarline(false);
    UseTool(Tool::DoubleBarline);
    Click(PointOfSymbol(doubleBarline) + QPoint(0, 2));
    ASSERT_EQ(doubleBarline.GetType(), BarlineType::Double);
    Command("edit.delete-tool-toggle"); // leave Insert mode and come back: the dialogs are answered below
    Command("edit.mode-insert");
    for (const TToolCase& test : ToolCases()) {
        const int tool = static_cast<int>(test.tools.back());
        PaletteSet().ClearSelection(true);
        for (const Tool chosen : test.tools) {
            if (test.asksValue && chosen == test.tools.back())
                user.Expect<QDialog>([](QDialog& dialog) { dialog.accept(); });
            UseTool(chosen);
        }
        QApplication::processEvents();
        const TBytes before = Saved();
        QPoint point = InMeasure(2, 0.5, kMiddleLine);
        if (test.target == Target::Note)
            point = PointOfNote(note);
        else if (test.target == Target::Barline)
            point = PointOfSymbol(barline) + QPoint(0, 2);
        else if (test.target == Target::DoubleBarline)
            point = PointOfSymbol(doubleBarline) + QPoint(0, 2);
        if (test.answer)
            user.Expect<QDialog>(test.answer);
        Click(point);
        EXPECT_TRUE(Saved() != before) << tool << " changed nothing";
        Command("edit.undo");
        EXPECT_TRUE(Saved() == before) << tool << " was not undone in one step";
    }
}

} // namespace
} // namespace notavio
