// Times laying out, painting and printing a long quartet. Measure with an optimised build.
//
//     notavio-engraving-benchmark [BARS [FOLDER]]
//
// With a folder it keeps the printed pages there, to be looked at.

#include "base/text.h"
#include "model/drawing/score_draw_context.h"
#include "model/layout/page_draw_options.h"
#include "platform/canvas/qt_canvas.h"
#include "platform/canvas/qt_fonts.h"
#include "platform/canvas/score_printing.h"
#include "tests/support/sample_quartet.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace notavio {
namespace {

// The fastest run says most about the code and least about the machine's other work.
template <class Work>
void Report(const char* name, int runs, Work work)
{
    qint64 fastest = std::numeric_limits<qint64>::max();
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work(run);
        fastest = std::min(fastest, timer.nsecsElapsed());
    }
    std::printf("%-34s %9.2f ms\n", name, static_cast<double>(fastest) / 1e6);
}

void PaintPage(const CScore& score, CScoreDrawContext& context, int index, QImage& window)
{
    const TRectF page = context.GetPageRect(index);
    QPainter painter(&window);
    painter.translate(-page.left, -page.top);
    CQtCanvas canvas(painter);
    context.BeginDraw(canvas, false, false);
    score.DrawPages(context, {.visible = page, .showPaper = true});
    context.EndDraw();
}

int Run(int barCount, const std::filesystem::path& folder)
{
    CScore score;
    Report("build", 1, [&](int) { CSampleQuartet(score, barCount); });
    Report("first layout", 1, [&](int) { score.Reformat(); });

    CScoreDrawContext context(score.GetTextStyles());
    context.SetZoom(100.0 * 96 / kPageUnitsPerInch);
    CUndoTransaction transaction(score);
    CSystem& bar = *score.GetPart(0)->GetSystemManager().GetSystem(barCount / 2);
    Report("layout after an edit", 20, [&](int run) {
        bar.ChangeWidth(transaction, 15000 + run);
        score.Reformat();
        score.LayoutPages(context);
    });

    QImage window(816, 1056, QImage::Format_RGB32);
    const int pageCount = score.GetPageCount();
    Report("paint a page, making its items", std::min(pageCount, 20),
           [&](int run) { PaintPage(score, context, run, window); });
    Report("paint a page again", 20, [&](int) { PaintPage(score, context, 0, window); });

    CStatus status;
    Report(Format("print %d pages", pageCount).c_str(), 1,
           [&](int) { status = WriteScorePdf(score, folder / "quartet.pdf"); });
    if (!status)
        std::fprintf(stderr, "%s\n", status.Error().message.c_str());
    return status ? 0 : 1;
}

} // namespace
} // namespace notavio

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    notavio::EnableTextMetrics();
    const QTemporaryDir scratch;
    const int barCount = argc > 1 ? notavio::ParseInt(argv[1]).value_or(1) : 1600;
    return notavio::Run(std::max(barCount, 1), argc > 2 ? argv[2] : scratch.path().toStdString());
}
