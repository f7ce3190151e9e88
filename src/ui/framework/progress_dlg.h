// Runs a long job on a worker thread behind a modal dialog. The job only counts its progress; the dialog reads the
// count. A job that ends within a moment shows no dialog at all.

#pragma once

#include "base/progress.h"
#include "base/result.h"
#include "base/worker_progress.h"

#include <QDialog>
#include <QElapsedTimer>

#include <deque>
#include <functional>

class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;

namespace notavio {

class CProgressDlg : public QDialog {
public:
    using Job = std::function<CStatus(IProgress&)>;

    explicit CProgressDlg(const QString& text, bool cancellable = true);

    // Returns when the job has ended, with its result or its exception. A job that changes a document is run with
    // CDocument::RunJob instead.
    CStatus RunWithProgress(const Job& job);

    // Any thread may call these.
    bool IsCancelled() const { return m_progress.IsCancelled(); }
    virtual void CancelAll() { m_progress.Cancel(); }

    // Asks the job to stop; the dialog stays until it has.
    void reject() override;

protected:
    virtual double GetFraction() const { return m_progress.GetFraction(); }
    virtual void Refresh();

    QProgressBar* MakeBar();
    static void ShowFraction(QProgressBar& bar, double fraction);

    QGridLayout* m_details;

private:
    CProgress m_progress;
    QLabel* m_text;
    QProgressBar* m_bar;
    QLabel* m_time;
    QPushButton* m_cancel = nullptr;
    QElapsedTimer m_clock;
};

// For a job that shares a number of items, such as pages, among workers: one more bar for each worker.
class CMultithreadProgressDlg : public CProgressDlg, public IWorkerProgress {
public:
    CMultithreadProgressDlg(const QString& text, int workerCount, int itemCount);

    // Any thread may call these.
    int GetWorkerCount() const override { return static_cast<int>(m_workers.size()); }
    CProgress& GetThreadProgress(int worker) override { return m_workers.at(worker).progress; }
    void FinishItem(int worker) override;
    void CancelAll() override;

protected:
    double GetFraction() const override;
    void Refresh() override;

private:
    struct TWorker {
        CProgress progress;
        QLabel* text = nullptr;
        QProgressBar* bar = nullptr;
    };

    std::deque<TWorker> m_workers;
    int m_itemCount;
    std::atomic<int> m_finishedCount = 0;
};

} // namespace notavio
