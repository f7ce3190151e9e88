#include "ui/framework/workspace_commands.h"

#include "ui/framework/child_frame.h"
#include "ui/framework/conversions.h"
#include "ui/framework/document.h"
#include "ui/framework/scroll_zoom_view.h"
#include "ui/framework/workspace.h"

#include <QMainWindow>
#include <QMdiArea>

namespace notavio {
namespace {

constexpr int kListedFrameCount = 9;

QString MakeNumberedEntry(int index, QString name)
{
    return QString("&%1  %2").arg(index + 1).arg(name.replace("&", "&&"));
}

void OpenChosenFiles(CWorkspace& workspace)
{
    for (const auto& path : workspace.FileTypes().AskOpenPaths())
        workspace.OpenDocumentFile(path);
}

void AddRecentFiles(CCommandTable& commands)
{
    for (int index = 0; index < CWorkspace::kRecentFileCount; ++index) {
        commands.Add<CWorkspace>({QString("file.recent-%1").arg(index + 1), "", "File:80"})
            .Run([index](CWorkspace& workspace) { workspace.OpenDocumentFile(workspace.GetRecentFiles()[index]); })
            .AvailableIf([index](CWorkspace& workspace) { return index < std::ssize(workspace.GetRecentFiles()); })
            .Text([index](CWorkspace& workspace) {
                return MakeNumberedEntry(index, PathToQString(workspace.GetRecentFiles()[index].filename()));
            });
    }
}

void AddFileCommands(CCommandTable& commands)
{
    commands.Declare({.id = "file.new",
                      .text = "&New",
                      .menu = "File:0",
                      .keys = "Ctrl+N",
                      .icon = "new",
                      .toolBar = "Main:0",
                      .tip = "Create a new score",
                      .task = 40});
    const auto canSave = [](CDocument& document) { return Workspace().FileTypes().CanSave(document); };
    commands
        .Add<CWorkspace>({.id = "file.open",
                          .text = "&Open...",
                          .menu = "File:0",
                          .keys = "Ctrl+O",
                          .icon = "open",
                          .toolBar = "Main:0",
                          .tip = "Open an existing document",
                          .task = 30})
        .Run(OpenChosenFiles);
    commands
        .Add<CChildFrame>({.id = "file.close",
                           .text = "&Close",
                           .menu = "File:0",
                           .keys = "Ctrl+W; Ctrl+F4",
                           .tip = "Close the active window",
                           .permanent = true})
        .Run(&CChildFrame::close);
    commands
        .Add<CDocument>({.id = "file.save",
                         .text = "&Save",
                         .menu = "File:20",
                         .keys = "Ctrl+S",
                         .icon = "save",
                         .toolBar = "Main:0",
                         .tip = "Save the active document",
                         .permanent = true})
        .Run(&CDocument::Save)
        .EnabledIf(canSave);
    commands
        .Add<CDocument>({.id = "file.save-as",
                         .text = "Save &As...",
                         .menu = "File:20",
                         .keys = "Ctrl+Shift+S",
                         .tip = "Save the active document with a new name",
                         .permanent = true})
        .Run(&CDocument::SaveAs)
        .EnabledIf(canSave);
    commands.Declare({.id = "file.print",
                      .text = "&Print...",
                      .menu = "File:40",
                      .keys = "Ctrl+P",
                      .icon = "print",
                      .toolBar = "Main:10",
                      .tip = "Print the active document",
                      .permanent = true});
    commands.Declare({.id = "file.print-to-pdf",
                      .text = "Print to P&DF...",
                      .menu = "File:40",
                      .icon = "pdf",
                      .toolBar = "Main:10",
                      .tip = "Write the pages to a PDF file",
                      .permanent = true});
    AddRecentFiles(commands);
    commands.Add<CWorkspace>({"file.exit", "E&xit", "File:90", "Ctrl+Shift+Q"}).Run([](CWorkspace& workspace) {
        workspace.Window().close();
    });
}

void ArrangeFrames(QMdiArea& area, void (QMdiArea::*arrange)())
{
    area.setViewMode(QMdiArea::SubWindowView);
    (area.*arrange)();
}

void AddWindowCommands(CCommandTable& commands)
{
    using Frame = CChildFrame;
    const auto hasOthers = [](Frame&) { return Workspace().GetFrames().size() > 1; };
    commands.Add<Frame>({"window.new", "&New Window", "Window:0"}).Run([](Frame& frame) {
        Workspace().AddFrame(frame.GetDocument().CreateFrame());
    });
    commands.Add<Frame>({"window.close-all", "Close &All", "Window:0"}).Run([](Frame&) { Workspace().CloseAll(); });
    commands.Add<Frame>({"window.tabs", "Ta&bs", "Window:10"})
        .Run([](Frame& frame) { frame.mdiArea()->setViewMode(QMdiArea::TabbedView); })
        .CheckedIf([](Frame& frame) { return frame.mdiArea()->viewMode() == QMdiArea::TabbedView; });
    commands.Add<Frame>({"window.tile", "&Tile", "Window:10"}).Run([](Frame& frame) {
        ArrangeFrames(*frame.mdiArea(), &QMdiArea::tileSubWindows);
    });
    commands.Add<Frame>({"window.cascade", "&Cascade", "Window:10"}).Run([](Frame& frame) {
        ArrangeFrames(*frame.mdiArea(), &QMdiArea::cascadeSubWindows);
    });
    commands.Add<Frame>({"window.next", "Ne&xt", "Window:20", "Ctrl+F6"})
        .Run([](Frame& frame) { frame.mdiArea()->activateNextSubWindow(); })
        .EnabledIf(hasOthers);
    commands.Add<Frame>({"window.previous", "Pre&vious", "Window:20", "Ctrl+Shift+F6"})
        .Run([](Frame& frame) { frame.mdiArea()->activatePreviousSubWindow(); })
        .EnabledIf(hasOthers);

    for (int index = 0; index < kListedFrameCount; ++index) {
        const auto listed = [index] { return Workspace().GetFrames()[index]; };
        commands.Add<Frame>({QString("window.frame-%1").arg(index + 1), "", "Window:30"})
            .Run([listed](Frame&) { Workspace().ActivateFrame(*listed()); })
            .AvailableIf([index](Frame&) { return index < std::ssize(Workspace().GetFrames()); })
            .RadioIf([listed](Frame& frame) { return listed() == &frame; })
            .Text([=](Frame&) { return MakeNumberedEntry(index, listed()->windowTitle().remove("[*]")); });
    }
}

} // namespace

void AddWorkspaceCommands(CCommandTable& commands)
{
    AddFileCommands(commands);
    commands.Declare({.id = "edit.undo",
                      .text = "&Undo",
                      .menu = "Edit:0",
                      .keys = "Ctrl+Z; Alt+Backspace",
                      .icon = "undo",
                      .toolBar = "Main:20",
                      .tip = "Undo the last action",
                      .permanent = true});
    commands.Declare({.id = "edit.redo",
                      .text = "&Redo",
                      .menu = "Edit:0",
                      .keys = "Ctrl+Y; Ctrl+Shift+Z",
                      .icon = "redo",
                      .toolBar = "Main:20",
                      .tip = "Redo the action that was undone",
                      .permanent = true});
    AddZoomCommands(commands);
    AddWindowCommands(commands);
}

} // namespace notavio
