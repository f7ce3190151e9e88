#include "recognition/run/recog_session.h"

#include "base/text.h"
#include "images/gear.h"
#include "recognition/locator/loc_exc.h"
#include "recognition/page/page_state.h"

#include <system_error>
#include <thread>

namespace notavio {
namespace {

constexpr int kMinGoodResolution = 200;
constexpr double kLetterWidthInches = 8.5;

// The resolution at which the page would be 8 inches wide or 10.5 inches high, whichever is less.
int FittingResolution(const CImage& image)
{
    return std::max(1, std::min(image.Width() / 8, image.Height() * 2 / 21));
}

TQuestion RescanQuestion(int resolution)
{
    return {Format("This image was scanned at original %d dpi. It should probably be rescanned at a higher resolution. "
                   "Do you want to continue?",
                   resolution),
            "Continue", "Rescan", "Warning"};
}

TQuestion RescaleQuestion(int resolution, int fitting)
{
    return {
        Format("This image was scanned at original %d dpi and will be rescaled to new %d dpi.", resolution, fitting),
        "OK. Rescale image", "Do not rescale image", "Warning"};
}

// Whatever goes wrong on a page costs that page only.
template <class TWork>
CResult<TRecognizedPage> Guarded(TWork work)
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return TError{"Not enought memory. Check whether you really process music notation sheet and whether staffline "
                      "are horizaonally oriented"};
    } catch (const std::exception& exception) {
        return TError{exception.what()};
    } catch (const CLocExc&) {
        return TError{"The symbols could not be located."};
    }
}

} // namespace

int DefaultWorkerCount()
{
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

CRecogSession::CRecogSession(const CRecogList& list, const TRecogOptions& options, IPrompts& prompts,
                             IWorkerProgress& progress)
    : m_list(list), m_options(options), m_progress(progress), m_pages(list.GetCount()), m_prompts(prompts)
{
}

TRecogResult CRecogSession::Run()
{
    {
        std::vector<std::jthread> workers;
        try {
            for (int worker = 1; worker < std::min(m_progress.GetWorkerCount(), m_list.GetCount()); ++worker)
                workers.emplace_back([this, worker] { RunPageLoop(worker); });
        } catch (const std::system_error&) {
            // The workers that did start share the pages.
        }
        RunPageLoop(0);
    }
    return CollectResults();
}

void CRecogSession::RunPageLoop(int worker)
{
    CProgress& progress = m_progress.GetThreadProgress(worker);
    for (int index = m_nextItem++; index < m_list.GetCount() && !progress.IsCancelled(); index = m_nextItem++) {
        const CRecogItem& item = m_list.GetItem(index);
        progress.SetText(item.Title());
        CResult<TRecognizedPage> page = Guarded([&] { return RecognizeItem(item, progress); });
        if (page)
            m_pages[index] = *std::move(page);
        else if (!page.Error().cancelled)
            ReportFailure(item, page.Error(), progress);
        m_progress.FinishItem(worker);
    }
}

CResult<TRecognizedPage> CRecogSession::RecognizeItem(const CRecogItem& item, IProgress& progress)
{
    CGear holder;
    if (const CStatus loaded = holder.LoadPage(item.path, item.pageNumber); !loaded)
        return loaded.Error();
    if (const CStatus settled = SettleResolution(holder, progress); !settled)
        return settled.Error();

    CPageRecognizer recognizer(item, holder, m_options, progress);
    if (m_observer)
        recognizer.RecordFindings();
    CResult<TRecognizedPage> result = recognizer.RecognizePage();
    if (m_observer && recognizer.GetPage())
        m_observer(item, holder.GetImage(), recognizer.GetPage()->findings);
    if (result)
        ReportWarnings(item, *recognizer.GetPage());
    return result;
}

// A low resolution is either true, or, when it makes the page larger than a sheet of paper, wrongly stated.
CStatus CRecogSession::SettleResolution(CGear& holder, const IProgress& progress)
{
    const int resolution = holder.GetResolution().Mean();
    if (resolution >= kMinGoodResolution)
        return {};

    const std::lock_guard lock(m_promptMutex);
    if (progress.IsCancelled())
        return TError::Cancelled();
    if (holder.GetImage().Width() < kLetterWidthInches * resolution) {
        if (m_prompts.Ask(RescanQuestion(resolution)))
            return {};
        m_rescanWanted = true;
        m_progress.CancelAll();
        return TError::Cancelled();
    }

    const int fitting = FittingResolution(holder.GetImage());
    if (!m_rescale)
        m_rescale = m_prompts.Ask(RescaleQuestion(resolution, fitting));
    if (*m_rescale)
        holder.SetResolution({fitting, fitting});
    return {};
}

void CRecogSession::ReportWarnings(const CRecogItem& item, const TPageState& page)
{
    for (const std::string& warning : page.warnings) {
        const std::lock_guard lock(m_promptMutex);
        m_prompts.ShowMessage(Severity::Warning, item.Title() + ": " + warning);
    }
}

void CRecogSession::ReportFailure(const CRecogItem& item, const TError& error, const IProgress& progress)
{
    const TQuestion question{.text = "Recognition failed for page " + item.Title() + "\n" + error.message,
                             .title = "WARNING"};
    const std::lock_guard lock(m_promptMutex);
    if (!progress.IsCancelled() && !m_prompts.Ask(question))
        m_progress.CancelAll();
}

TRecogResult CRecogSession::CollectResults()
{
    TRecogResult result{.cancelled = m_progress.GetThreadProgress(0).IsCancelled(), .rescanWanted = m_rescanWanted};
    for (std::optional<TRecognizedPage>& page : m_pages) {
        if (!page || m_rescanWanted)
            continue;
        page->startsPart = result.pages.empty() || result.pages.back().item.part != page->item.part;
        result.stats.AddPage(page->systemSizes);
        result.pages.push_back(std::move(*page));
    }
    return result;
}

} // namespace notavio
