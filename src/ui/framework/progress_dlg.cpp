#include "ui/framework/progress_dlg.h"

#include "base/thread.h"
#include "ui/framework/conversions.h"
#include "ui/framework/messages.h"
#include "ui/framework/theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTime>
#include <QTimer>

namespace notavio {
namespace {

using namespace std::chrono_literals;

constexpr auto kDelayBeforeShowing = 250ms;
constexpr auto kRefreshInterval = 40ms;
constexpr int kBarSteps = 1000;

} // namespace

CProgressDlg::CProgressDlg(const QString& text, bool cancellable)
    : QDialog(GetDialogParent()),
      m_details(new QGridLayout),
      m_text(new QLabel(text)),
      m_bar(MakeBar()),
      m_time(new QLabel)
{
    setWindowTitle("Notavio");
    setMinimumWidth(440);
    m_text->setTextFormat(Qt::PlainText);
    m_time->setForegroundRole(QPalette::PlaceholderText);

    auto* footer = new QHBoxLayout;
    footer->addWidget(m_time, 1);
    if (cancellable) {
        m_cancel = new QPushButton("Cancel");
        connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
        footer->addWidget(m_cancel);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    layout->addLayout(m_details);
    layout->addLayout(footer);
}

QProgressBar* CProgressDlg::MakeBar()
{
    auto* bar = new QProgressBar(this);
    bar->setRange(0, kBarSteps);
    bar->setTextVisible(false);
    bar->setFixedHeight(8);
    SetThemedStyle(*bar, R"(
        QProgressBar { background: shade(12); border: none; border-radius: 4px; }
        QProgressBar::chunk { background: palette(highlight); border-radius: 4px; })");
    return bar;
}

void CProgressDlg::ShowFraction(QProgressBar& bar, double fraction)
{
    bar.setValue(qRound(std::clamp(fraction, 0.0, 1.0) * kBarSteps));
}

CStatus CProgressDlg::RunWithProgress(const Job& job)
{
    CStatus status;
    m_clock.start();
    CThread worker([&] { status = job(m_progress); });
    if (!worker.WaitFor(kDelayBeforeShowing)) {
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] {
            Refresh();
            if (worker.WaitFor(0ms))
                accept();
        });
        timer.start(kRefreshInterval);
        Refresh();
        exec();

        // The event loop also ends when the session does, while the worker may be waiting for an answer.
        while (!worker.WaitFor(0ms)) {
            CancelAll();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
        }
    }
    worker.Join();
    return status;
}

void CProgressDlg::reject()
{
    if (!m_cancel)
        return;
    m_cancel->setEnabled(false);
    CancelAll();
}

void CProgressDlg::Refresh()
{
    if (const std::string text = m_progress.GetText(); !text.empty())
        m_text->setText(ToQString(text));
    const QString time = QTime(0, 0).addMSecs(static_cast<int>(m_clock.elapsed())).toString("m:ss");
    // A job may have steps left that it does not count. A full bar would look as if it had hung.
    if (m_bar->maximum() == 0 || GetFraction() >= 1) {
        m_bar->setRange(0, 0);
        m_time->setText(time);
        return;
    }
    ShowFraction(*m_bar, std::max(GetFraction(), double(m_bar->value()) / kBarSteps));
    m_time->setText(QString("%1 %   %2").arg(m_bar->value() * 100 / kBarSteps).arg(time));
}

CMultithreadProgressDlg::CMultithreadProgressDlg(const QString& text, int workerCount, int itemCount)
    : CProgressDlg(text), m_workers(workerCount), m_itemCount(std::max(1, itemCount))
{
    for (TWorker& worker : m_workers) {
        worker.text = new QLabel;
        worker.text->setTextFormat(Qt::PlainText);
        worker.text->setFixedWidth(240);
        worker.bar = MakeBar();
        const int row = m_details->rowCount();
        m_details->addWidget(worker.text, row, 0);
        m_details->addWidget(worker.bar, row, 1);
    }
}

void CMultithreadProgressDlg::FinishItem(int worker)
{
    GetThreadProgress(worker).Reset();
    ++m_finishedCount;
}

void CMultithreadProgressDlg::CancelAll()
{
    CProgressDlg::CancelAll();
    for (TWorker& worker : m_workers)
        worker.progress.Cancel();
}

double CMultithreadProgressDlg::GetFraction() const
{
    double items = m_finishedCount;
    for (const TWorker& worker : m_workers)
        items += worker.progress.GetFraction();
    return items / m_itemCount;
}

void CMultithreadProgressDlg::Refresh()
{
    CProgressDlg::Refresh();
    for (const TWorker& worker : m_workers) {
        worker.text->setText(ToQString(worker.progress.GetText()));
        ShowFraction(*worker.bar, worker.progress.GetFraction());
    }
}

} // namespace notavio
