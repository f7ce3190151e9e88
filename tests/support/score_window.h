// The whole program with a new score open, for tests that work in the score view.

#pragma once

#include "app/main_frame.h"
#include "app/notavio4_app.h"
#include "tests/support/dialogs.h"
#include "tests/support/files.h"
#include "ui/framework/status_bar.h"
#include "ui/view/engine/page_position.h"
#include "ui/view/notavio4_doc.h"
#include "ui/view/notavio4_view.h"

#include <QSettings>

namespace notavio {

class CScoreWindowTest : public testing::Test {
protected:
    CScoreWindowTest()
    {
        CMainFrame& frame = app->GetMainFrame();
        frame.resize(1100, 800);
        frame.show();
        frame.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
        Command("file.new");
    }

    ~CScoreWindowTest() override
    {
        app.reset();
        QSettings("Notavio", "Notavio").clear();
    }

    static CNotavio4View& View() { return dynamic_cast<CNotavio4View&>(*Workspace().GetActiveView()); }
    static CNotavio4Doc& Doc() { return View().GetDocument(); }
    static CPagePosition& Engine() { return View().GetEngine(); }
    static CScore& Score() { return View().GetScore(); }
    static void Command(const char* id) { EXPECT_TRUE(Workspace().Commands().Execute(id)) << id; }
    static std::string Status(StatusPane pane) { return Workspace().StatusBar().GetPaneText(pane).toStdString(); }

    // Shortcuts follow the state of their commands once the pending events are done.
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QApplication::processEvents();
        QTest::keyClick(&View(), key, modifiers);
    }

    // Points are in the view's own pixels.
    static void MoveMouse(QPoint point, Qt::MouseButtons buttons = {})
    {
        QMouseEvent move(QEvent::MouseMove, point, View().mapToGlobal(point), Qt::NoButton, buttons, {});
        QApplication::sendEvent(&View(), &move);
    }

    static void Drag(QPoint from, QPoint to)
    {
        MoveMouse(from);
        QTest::mousePress(&View(), Qt::LeftButton, {}, from);
        MoveMouse(to, Qt::LeftButton);
        QTest::mouseRelease(&View(), Qt::LeftButton, {}, to);
    }

    CTempFolder folder;
    CDialogUser user;
    std::unique_ptr<CNotavio4App> app = std::make_unique<CNotavio4App>();
};

} // namespace notavio
