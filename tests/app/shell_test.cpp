// The main window and its framework, tried with a kind of document that holds a line of text.

#include "app/main_frame.h"
#include "base/files.h"
#include "tests/support/dialogs.h"
#include "tests/support/files.h"
#include "ui/framework/child_frame.h"
#include "ui/framework/progress_dlg.h"
#include "ui/framework/scroll_zoom_view.h"
#include "ui/framework/workspace_commands.h"

#include <QMimeData>

#include <thread>

namespace notavio {
namespace {

class CTextView : public CScrollZoomView {
public:
    using CScrollZoomView::CScrollZoomView;

    void SetZoom(double zoom) override
    {
        CScrollZoomView::SetZoom(zoom);
        SetScrollSizes(QSize(5000, 5000) * GetZoom(), {40, 40});
    }
    void OnUpdate(const CHint*) override { ++reads; }
    void OnDraw(QPainter&, const QRect&) override { ++reads; }
    void mouseMoveEvent(QMouseEvent*) override { ++reads; }

    int reads = 0;
};

class CTextDoc : public CDocument {
public:
    CChildFrame* CreateFrame() override { return new CChildFrame(*this, new CTextView(*this)); }

    TBytes text;
};

TDocumentResult OpenText(const std::filesystem::path& path)
{
    auto document = std::make_shared<CTextDoc>();
    document->text = *ReadFile(path);
    document->SetPath(path);
    return {document};
}

class Shell : public testing::Test {
protected:
    Shell()
    {
        AppSettings().Reset(setting::kRecentFiles);
        frame.show();
        frame.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
    }

    void AddTextFeature(CWorkspace& workspace)
    {
        AddWorkspaceCommands(workspace.Commands());
        workspace.FileTypes().AddReader({"Text", {".txt"}, OpenText});
        workspace.FileTypes().AddWriter({"Text",
                                         {".txt"},
                                         [](const CDocument&) { return true; },
                                         [](CDocument& document, const std::filesystem::path& path) {
                                             return WriteFileSafely(path, static_cast<CTextDoc&>(document).text);
                                         }});
        workspace.Commands().Add<CTextDoc>({"test.who", "Who", "Options/Test", "F12"}).Run([this](CTextDoc&) {
            trace += "document ";
        });
        workspace.Commands()
            .On<CTextView>("test.who")
            .Run([this](CTextView&) { trace += "view "; })
            .AvailableIf([this](CTextView&) { return trace.empty(); });
    }

    std::filesystem::path MakeFile(const char* name)
    {
        EXPECT_TRUE(WriteFileSafely(folder / name, TBytes{'o', 'l', 'd'}));
        return folder / name;
    }

    CTextDoc& OpenChanged(const char* name)
    {
        auto& document = static_cast<CTextDoc&>(*Workspace().OpenDocumentFile(MakeFile(name)));
        document.text = {'n', 'e', 'w'};
        document.SetModified(true);
        return document;
    }

    std::string trace;
    CTempFolder folder;
    CDialogUser user;
    CMainFrame frame{[this](CWorkspace& workspace) { AddTextFeature(workspace); }};
};

TEST_F(Shell, CommandsGoToTheNearestHandlerAndLeaveWithTheLast)
{
    const QAction* action = Workspace().Commands().GetAction("test.who");
    EXPECT_FALSE(action->isVisible());
    EXPECT_FALSE(Workspace().Commands().GetAction("file.save")->isEnabled());

    Workspace().OpenDocumentFile(MakeFile("a.TXT"));
    QTest::keyClick(&frame, Qt::Key_F12);
    QTest::keyClick(&frame, Qt::Key_F12);
    EXPECT_EQ(trace, "view document ");

    QTest::keyClick(&frame, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(Workspace().GetDocuments().empty());
    EXPECT_FALSE(action->isVisible());
}

TEST_F(Shell, BadFilesAreNamedAndChangeNothing)
{
    user.ExpectMessage("missing.txt");
    EXPECT_FALSE(Workspace().OpenDocumentFile(folder / "missing.txt"));
    user.ExpectMessage("strange.xyz");
    EXPECT_FALSE(Workspace().OpenDocumentFile(MakeFile("strange.xyz")));
    EXPECT_TRUE(Workspace().GetFrames().empty());
    EXPECT_TRUE(Workspace().GetRecentFiles().empty());
}

TEST_F(Shell, RemembersFourFilesAndOpensEachOnce)
{
    for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt", "5.txt"})
        Workspace().OpenDocumentFile(MakeFile(name));
    EXPECT_EQ(Workspace().GetRecentFiles(),
              (std::vector{folder / "5.txt", folder / "4.txt", folder / "3.txt", folder / "2.txt"}));
    Workspace().Commands().Execute("file.recent-3");
    EXPECT_EQ(Workspace().GetActiveDocument()->GetTitle(), "3.txt");
    EXPECT_EQ(Workspace().GetDocuments().size(), 5u);
}

TEST_F(Shell, OpensDroppedFiles)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(MakeFile("dropped.txt").c_str())});
    QDragEnterEvent enter({300, 300}, Qt::CopyAction, &data, Qt::LeftButton, {});
    QDropEvent drop({300, 300}, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(frame.windowHandle(), &enter);
    QApplication::sendEvent(frame.windowHandle(), &drop);
    EXPECT_TRUE(QTest::qWaitFor([] { return Workspace().GetActiveDocument(); }));
}

TEST_F(Shell, ClosingAsksAboutChangesAndCancelKeepsEverything)
{
    OpenChanged("a.txt");
    OpenChanged("b.txt");
    EXPECT_TRUE(Workspace().GetActiveFrame()->isWindowModified());
    Workspace().Commands().Execute("window.new");
    Workspace().Commands().Execute("file.close");

    user.ExpectMessage("a.txt", "Save");
    user.ExpectMessage("b.txt", "Cancel");
    EXPECT_FALSE(frame.close());
    EXPECT_EQ(Workspace().GetDocuments().size(), 2u);
    EXPECT_EQ(*ReadFile(folder / "a.txt"), (TBytes{'n', 'e', 'w'}));

    user.ExpectMessage("b.txt", "Discard");
    EXPECT_TRUE(frame.close());
    EXPECT_EQ(*ReadFile(folder / "b.txt"), (TBytes{'o', 'l', 'd'}));
}

TEST_F(Shell, FailedSaveKeepsPathAndMarkAndSaveAsAddsTheExtension)
{
    CTextDoc& document = OpenChanged("a.txt");
    user.ExpectMessage("nowhere/a.txt");
    EXPECT_FALSE(document.SaveTo(folder / "nowhere/a.txt"));
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.GetPath(), folder / "a.txt");

    MakeFile("Op. 5.txt");
    user.ExpectFileDialog(folder / "Op. 5");
    user.ExpectMessage("already exists", "Yes");
    Workspace().Commands().Execute("file.save-as");
    EXPECT_EQ(document.GetTitle(), "Op. 5.txt");
    EXPECT_FALSE(document.IsModified());
}

TEST_F(Shell, NothingReadsADocumentWhileAJobHasIt)
{
    CTextDoc& document = OpenChanged("a.txt");
    auto& view = static_cast<CTextView&>(*Workspace().GetActiveView());
    view.reads = 0;
    user.Expect<CProgressDlg>([&](CProgressDlg& dialog) {
        document.UpdateAllViews();
        view.repaint();
        QTest::mouseMove(&view, {50, 50});
        EXPECT_FALSE(Workspace().Commands().Execute("test.who"));
        EXPECT_FALSE(frame.close());
        EXPECT_EQ(view.reads, 0);
        dialog.reject();
    });
    EXPECT_TRUE(document.RunJob("Working", [](IProgress& progress) {
        while (!progress.IsCancelled())
            std::this_thread::yield();
        return CStatus();
    }));
    EXPECT_GT(view.reads, 0);
}

TEST_F(Shell, WheelScrollsALineAndZoomsAroundThePointer)
{
    OpenChanged("a.txt");
    auto& view = static_cast<CTextView&>(*Workspace().GetActiveView());
    view.SetZoom(1);
    const QPoint pointer(200, 160);
    const auto roll = [&](int notches, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(pointer, pointer, {}, {0, 120 * notches}, {}, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &event);
    };
    roll(-1, {});
    EXPECT_EQ(view.GetScrollPosition(), QPoint(0, 40));
    roll(2, Qt::ControlModifier);
    EXPECT_GT(view.GetZoom(), 1.2);
    EXPECT_EQ(view.ClientToDocument(pointer), QPoint(200, 200) * view.GetZoom());
}

} // namespace
} // namespace notavio
