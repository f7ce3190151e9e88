#include "ui/framework/progress_dlg.h"

#include "tests/support/dialogs.h"
#include "ui/framework/messages.h"

#include <QProgressBar>

#include <thread>

namespace notavio {
namespace {

CStatus WaitForCancel(IProgress& progress)
{
    while (!progress.IsCancelled())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return TError::Cancelled();
}

TEST(ProgressDlg, LongJobShowsItsProgressAndCanBeCancelled)
{
    CDialogUser user;
    user.Expect<CProgressDlg>([](CProgressDlg& dialog) {
        const auto* bar = dialog.findChild<QProgressBar*>();
        EXPECT_EQ(bar->value() * 4, bar->maximum());
        ClickButton(dialog, "Cancel");
    });
    const CStatus status = CProgressDlg("Working").RunWithProgress([](IProgress& progress) {
        CProgressRange range(progress, 4);
        range.Step();
        return WaitForCancel(progress);
    });
    ASSERT_FALSE(status);
    EXPECT_TRUE(status.Error().cancelled);
}

TEST(ProgressDlg, JobThatHasCountedAllItsStepsShowsItIsStillBusy)
{
    CDialogUser user;
    user.Expect<CProgressDlg>([](CProgressDlg& dialog) {
        const auto* bar = dialog.findChild<QProgressBar*>();
        EXPECT_TRUE(QTest::qWaitFor([&] { return bar->maximum() == 0; }));
        ClickButton(dialog, "Cancel");
    });
    const CStatus status = CProgressDlg("Working").RunWithProgress([](IProgress& progress) {
        CProgressRange(progress, 2).Step(2);
        return WaitForCancel(progress);
    });
    EXPECT_TRUE(status.Error().cancelled);
}

TEST(ProgressDlg, WorkersAskThroughTheWindowAndThrowIntoTheCaller)
{
    CDialogUser user;
    user.ExpectMessage("Too coarse", "Rescan");
    const auto job = [](IProgress&) -> CStatus {
        if (!WindowPrompts().Ask({"Too coarse", "Continue", "Rescan"}))
            throw std::length_error("declined");
        return {};
    };
    EXPECT_THROW((void)CProgressDlg("Working").RunWithProgress(job), std::length_error);
}

TEST(ProgressDlg, EachWorkerHasABarAndHearsOfTheCancel)
{
    CDialogUser user;
    user.Expect<CProgressDlg>([](CProgressDlg& dialog) {
        const auto bars = dialog.findChildren<QProgressBar*>();
        EXPECT_EQ(bars.size(), 3);
        EXPECT_EQ(bars[0]->value() * 8, bars[0]->maximum() * 3);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    CMultithreadProgressDlg dialog("Recognizing", 2, 4);
    EXPECT_FALSE(dialog.RunWithProgress([&](IProgress&) {
        dialog.FinishItem(0);
        CProgressRange range(dialog.GetThreadProgress(1), 2);
        range.Step();
        return WaitForCancel(dialog.GetThreadProgress(1));
    }));
}

} // namespace
} // namespace notavio
