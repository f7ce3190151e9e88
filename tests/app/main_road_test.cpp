// A new user's first hour, in the real window with real mouse and key events: recognise the sample page, look at it
// beside its scan, change a note and take the change back, listen, save, print to PDF and export as MusicXML.

#include "app/main_frame.h"
#include "app/notavio4_app.h"
#include "base/files.h"
#include "model/drawing/score_draw_context.h"
#include "model/layout/line_staff.h"
#include "model/midi/midi.h"
#include "model/score/enf_file.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/score_document.h"
#include "model/score/staff_position.h"
#include "model/score/system_manager.h"
#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "tests/playback/fake_ports.h"
#include "tests/support/dialogs.h"
#include "tests/support/files.h"
#include "ui/playback/playback_feature.h"
#include "ui/recognition/recognition_dlg.h"
#include "ui/recognition/system_report_dlg.h"
#include "ui/view/engine/page_position.h"
#include "ui/view/notavio4_doc.h"
#include "ui/view/notavio4_view.h"
#include "ui/view/palettes/palette_commands.h"

#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QToolButton>

namespace notavio {
namespace {

class MainRoad : public testing::Test {
protected:
    MainRoad()
    {
        auto ports = std::make_unique<CFakePorts>(m_clock);
        m_ports = ports.get();
        ReplaceMidiPorts(Workspace(), std::move(ports));
        Frame().resize(1200, 850);
        Frame().show();
        Frame().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    }
    ~MainRoad() override
    {
        m_app.reset();
        QSettings("Notavio", "Notavio").clear();
    }

    CMainFrame& Frame() const { return m_app->GetMainFrame(); }
    static CNotavio4View& View() { return dynamic_cast<CNotavio4View&>(*Workspace().GetActiveView()); }
    static CNotavio4Doc& Doc() { return View().GetDocument(); }
    static CMeasure& Measure(int bar) { return *View().GetScore().GetPart(0)->GetSystemManager().GetMeasure(bar, 0); }

    static void Click(QWidget& widget, QPoint point)
    {
        QMouseEvent move(QEvent::MouseMove, point, widget.mapToGlobal(point), Qt::NoButton, {}, {});
        QApplication::sendEvent(&widget, &move);
        QTest::mouseClick(&widget, Qt::LeftButton, {}, point);
        QApplication::processEvents();
    }

    // Opens a menu of the menu bar and clicks one of its items, as the mouse would.
    void ChooseFromMenu(const QString& menuTitle, const QString& itemText)
    {
        QMenuBar& bar = *Frame().menuBar();
        for (QAction* top : bar.actions()) {
            if (top->text().remove('&') != menuTitle)
                continue;
            QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(top).center());
            QMenu& menu = *top->menu();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&menu));
            for (QAction* item : menu.actions())
                if (item->text().remove('&') == itemText)
                    return QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(item).center());
            menu.close();
        }
        ADD_FAILURE() << "no menu item " << menuTitle.toStdString() << " > " << itemText.toStdString();
    }

    // The middle of a note's head, in the view's pixels.
    static QPoint PointOfNote(const CNoteChunk& note)
    {
        CPagePosition& engine = View().GetEngine();
        const CGraphicItem& stem = *engine.FindItem(*note.GetStem());
        CScoreDrawContext& context = engine.GetContext();
        context.SelectStaff(stem.GetRow());
        const int x = stem.left + (stem.right - stem.left) / 3;
        const int step = OnStaff(LineOf(note.GetPitch()));
        return View().DocumentToClient(
            QPoint(static_cast<int>(context.XToDevice(x)), static_cast<int>(context.StepToY(step))));
    }

    // Shortcuts follow the state of their commands once the pending events are done.
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QApplication::processEvents();
        QTest::keyClick(&View(), key, modifiers);
    }

    static std::string Text(const std::filesystem::path& path)
    {
        const CResult<TBytes> bytes = ReadFile(path);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }

    static std::size_t NotesIn(int bar)
    {
        std::size_t count = 0;
        for (const CVerticalEventChunk* event : Measure(bar).GetVerticalEvents())
            count += event->GetNotes().size();
        return count;
    }

    const CSteadyClock m_clock;
    CFakePorts* m_ports = nullptr;
    CTempFolder m_folder;
    CDialogUser m_user;
    std::unique_ptr<CNotavio4App> m_app = std::make_unique<CNotavio4App>();
};

TEST_F(MainRoad, RecogniseCorrectListenSavePrintAndExportTheSamplePage)
{
    const std::filesystem::path sample = TestData("../../resources/samples/ode-to-joy.pdf");
    ASSERT_TRUE(std::filesystem::exists(sample)) << sample;

    // From the start window: the page is added to the list and read.
    m_user.Expect<CRecognitionDlg>([](CRecognitionDlg& dialog) {
        ClickButton(dialog, "Add Files to List...");
        EXPECT_EQ(dialog.GetRowTexts(), QStringList{"ode-to-joy.pdf"});
        ClickButton(dialog, "Begin Recognition");
    });
    m_user.ExpectFileDialog(sample);
    m_user.Expect<CSummaryAfterRecogDlg>([](CSummaryAfterRecogDlg& dialog) { ClickButton(dialog, "Open ENF file"); });
    QToolButton* recognize = nullptr;
    for (auto* button : Frame().findChildren<QToolButton*>())
        if (button->isVisible() && button->text().startsWith("Recognize"))
            recognize = button;
    ASSERT_NE(recognize, nullptr);
    QTest::mouseClick(recognize, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_user.IsDone(); }, 20000));
    // Without a window manager nothing gives the main window back its focus once the dialogs are gone.
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));

    // The score stands beside its page: four systems of one staff, with the tune's sixteen bars.
    ASSERT_EQ(Workspace().GetDocuments().size(), 1u);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Frame().windowTitle().contains("ode-to-joy")) << Frame().windowTitle().toStdString();
    const CSystemManager& bars = View().GetScore().GetPart(0)->GetSystemManager();
    EXPECT_EQ(bars.GetSystemCount(), 16);
    EXPECT_EQ(bars.GetStaffCount(), 1);
    EXPECT_EQ(NotesIn(1), 4u);

    // A note taken away with the quarter note's tool in Delete mode, and brought back with Ctrl+Z.
    const TBytes recognised = WriteENF(Doc().GetModel());
    Workspace().Commands().Execute(ToolCommandId(static_cast<int>(Tool::NoteQuarter)));
    Workspace().Commands().Execute("edit.mode-delete");
    const CNoteChunk& third = *Measure(1).GetVerticalEvents().at(2)->GetStem(0)->GetFirstNote();
    Click(View(), PointOfNote(third));
    EXPECT_EQ(NotesIn(1), 3u);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(NotesIn(1), 4u);
    EXPECT_TRUE(WriteENF(Doc().GetModel()) == recognised);
    Workspace().Commands().Execute("edit.mode-delete");

    // The space bar plays the tune from its start, and again pauses it.
    Key(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_ports->Notes().find("66") != std::string::npos; }, 5000))
        << m_ports->Notes();
    Key(Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Doc().GetModel().GetMidi().IsPlaying(); }));
    EXPECT_EQ(m_ports->SoundingCount(), 0);

    // Ctrl+S asks where the new score goes; the star leaves the title.
    const std::filesystem::path saved = m_folder / "ode-to-joy.enf";
    m_user.ExpectFileDialog(saved);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(m_user.IsDone());
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_TRUE(ReadFile(saved) && *ReadFile(saved) == WriteENF(Doc().GetModel()));

    const std::filesystem::path pdf = m_folder / "printed.pdf";
    m_user.ExpectFileDialog(pdf);
    ChooseFromMenu("File", "Print to PDF...");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_user.IsDone() && std::filesystem::exists(pdf); }, 10000));
    EXPECT_TRUE(Text(pdf).starts_with("%PDF-"));

    const std::filesystem::path xml = m_folder / "exported.xml";
    m_user.ExpectFileDialog(xml);
    ChooseFromMenu("File", "Export as MusicXML...");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_user.IsDone() && std::filesystem::exists(xml); }, 10000));
    const std::string exported = Text(xml);
    EXPECT_NE(exported.find("<score-partwise"), std::string::npos);
    EXPECT_NE(exported.find("Tochter"), std::string::npos);
    EXPECT_FALSE(Doc().IsModified());
}

} // namespace
} // namespace notavio
