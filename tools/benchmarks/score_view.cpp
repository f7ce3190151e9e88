// Times editing a long quartet in the score view: a pointer move, a click that inserts a note, and its undo, each
// with the repaint that follows. Measure with an optimised build.
//
//     notavio-score-view-benchmark [BARS]

#include "app/main_frame.h"
#include "app/notavio4_app.h"
#include "base/settings/settings.h"
#include "base/text.h"
#include "model/drawing/score_draw_context.h"
#include "model/layout/line_staff.h"
#include "model/score/staff_position.h"
#include "tests/support/sample_quartet.h"
#include "ui/framework/command_table.h"
#include "ui/framework/workspace.h"
#include "ui/view/engine/page_position.h"
#include "ui/view/notavio4_doc.h"
#include "ui/view/notavio4_view.h"
#include "ui/view/palettes/palette_commands.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <cstdio>
#include <numeric>

namespace notavio {
namespace {

// The slowest run says what the user may have to wait for.
template <class Work>
void Report(const char* name, int runs, Work work)
{
    qint64 slowest = 0;
    qint64 total = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work(run);
        slowest = std::max(slowest, timer.nsecsElapsed());
        total += timer.nsecsElapsed();
    }
    std::printf("%-24s %8.2f ms on average, %8.2f ms at most\n", name, static_cast<double>(total) / runs / 1e6,
                static_cast<double>(slowest) / 1e6);
}

void Send(QWidget& view, QEvent::Type type, QPoint point, Qt::MouseButton button)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, point, view.mapToGlobal(point), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      {});
    QApplication::sendEvent(&view, &event);
}

int Run(int barCount)
{
    CNotavio4App app;
    // Recovery copies are written now and then, and would be timed with the edit that happens to trigger them.
    AppSettings().Set(setting::kAutoSaveMode, setting::AutoSave::Never);
    app.GetMainFrame().resize(1100, 800);
    app.GetMainFrame().show();
    CCommandTable& commands = Workspace().Commands();
    commands.Execute("file.new");
    auto& view = dynamic_cast<CNotavio4View&>(*Workspace().GetActiveView());
    Report("build and lay out", 1, [&](int) {
        CSampleQuartet(view.GetScore(), barCount);
        view.GetDocument().FinishEdit();
        view.GetScore().Reformat();
        view.GetDocument().UpdateAllViews();
    });
    CPagePosition& engine = view.GetEngine();
    engine.NextPart();
    view.OnPositionChanged();
    QApplication::processEvents();
    commands.Execute(ToolCommandId(static_cast<int>(Tool::NoteQuarter)));

    CLineStaff& row = *engine.GetRow();
    CScoreDrawContext& context = engine.GetContext();
    context.SelectStaff(&row);
    const QPoint point = view.DocumentToClient(
        QPoint(static_cast<int>(context.XToDevice(row.GetWidth() / 3)), static_cast<int>(context.StepToY(kTopLine))));
    // A move paints only what it has asked to be painted again.
    Report("pointer move", 200, [&](int run) {
        Send(view, QEvent::MouseMove, point + QPoint(run % 9, run % 5), Qt::NoButton);
        QApplication::processEvents();
    });
    // Each insertion is undone, and each undo follows an insertion; only the step named is timed.
    const auto click = [&] {
        Send(view, QEvent::MouseButtonPress, point, Qt::LeftButton);
        Send(view, QEvent::MouseButtonRelease, point, Qt::LeftButton);
        view.repaint();
    };
    const auto undo = [&] {
        commands.Execute("edit.undo");
        view.repaint();
    };
    std::vector<qint64> insertTimes;
    std::vector<qint64> undoTimes;
    const auto timed = [](std::vector<qint64>& times, const auto& step) {
        QElapsedTimer timer;
        timer.start();
        step();
        times.push_back(timer.nsecsElapsed());
    };
    for (int run = 0; run < 20; ++run) {
        timed(insertTimes, click);
        timed(undoTimes, undo);
    }
    for (const auto& [name, times] : {std::pair("insert a note", insertTimes), std::pair("undo it", undoTimes)}) {
        const double average = static_cast<double>(std::accumulate(times.begin(), times.end(), qint64{0})) / 1e6;
        std::printf("%-24s %8.2f ms on average, %8.2f ms at most\n", name, average / static_cast<double>(times.size()),
                    static_cast<double>(std::ranges::max(times)) / 1e6);
    }
    view.GetDocument().SetModified(false);
    return 0;
}

} // namespace
} // namespace notavio

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    const QApplication application(argc, argv);
    const int barCount = argc > 1 ? notavio::ParseInt(argv[1]).value_or(1) : 1600;
    return notavio::Run(std::max(barCount, 1));
}
