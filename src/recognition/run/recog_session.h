// One recognition run: workers take the pages of a list one at a time and recognise each by itself. The result does not
// depend on the number of workers or on the order in which they finish.
#pragma once

#include "base/prompts.h"
#include "base/worker_progress.h"
#include "recognition/run/page_recognizer.h"
#include "recognition/run/system_stats.h"

#include <functional>
#include <optional>

namespace notavio {

class CFindings;
class CImage;

struct TRecogResult {
    std::vector<TRecognizedPage> pages; // In list order. After a cancel, those that were finished.
    TRecogSystemStats stats;
    bool cancelled = false;
    bool rescanWanted = false; // The user would rather scan again; there are no pages then.
};

// One for each processor.
int DefaultWorkerCount();

class CRecogSession {
public:
    // Is shown each page, as it lay for the analysis, with its findings, on the worker's thread, whether it was
    // recognised or not.
    using TPageObserver = std::function<void(const CRecogItem&, const CImage&, const CFindings&)>;

    // Questions and messages come from the workers, one at a time.
    CRecogSession(const CRecogList& list, const TRecogOptions& options, IPrompts& prompts, IWorkerProgress& progress);

    void SetPageObserver(TPageObserver observer) { m_observer = std::move(observer); }

    // Returns when all workers have ended. A page that fails is reported to the user and left out.
    TRecogResult Run();

private:
    void RunPageLoop(int worker);
    CResult<TRecognizedPage> RecognizeItem(const CRecogItem& item, IProgress& progress);
    CStatus SettleResolution(CGear& holder, const IProgress& progress);
    void ReportWarnings(const CRecogItem& item, const TPageState& page);
    void ReportFailure(const CRecogItem& item, const TError& error, const IProgress& progress);
    TRecogResult CollectResults();

    const CRecogList& m_list;
    const TRecogOptions m_options;
    IWorkerProgress& m_progress;
    TPageObserver m_observer;
    std::atomic<int> m_nextItem = 0;
    std::vector<std::optional<TRecognizedPage>> m_pages; // One place for each item, written by its worker alone.

    std::mutex m_promptMutex; // Guards the three members below.
    IPrompts& m_prompts;
    std::optional<bool> m_rescale;
    bool m_rescanWanted = false;
};

} // namespace notavio
