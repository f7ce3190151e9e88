// The progress of a job that shares a number of items, such as pages, among several workers.

#pragma once

#include "base/progress.h"

#include <deque>

namespace notavio {

// Any thread may call any function.
class IWorkerProgress {
public:
    virtual ~IWorkerProgress() = default;

    virtual int GetWorkerCount() const = 0;
    // How far the worker has come with its item. Cancelling the job cancels this too.
    virtual CProgress& GetThreadProgress(int worker) = 0;
    // Counts the item as done and resets the worker's progress.
    virtual void FinishItem(int worker) = 0;
    virtual void CancelAll() = 0;
};

// For work that nobody watches.
class CWorkerProgress : public IWorkerProgress {
public:
    explicit CWorkerProgress(int workerCount) : m_workers(workerCount) {}

    int GetWorkerCount() const override { return static_cast<int>(m_workers.size()); }
    CProgress& GetThreadProgress(int worker) override { return m_workers.at(worker); }
    void FinishItem(int worker) override { m_workers.at(worker).Reset(); }
    void CancelAll() override
    {
        for (CProgress& progress : m_workers)
            progress.Cancel();
    }

private:
    std::deque<CProgress> m_workers;
};

} // namespace notavio
