// Times recognition of a list of pages, loading included: 40 pages with one worker and with eight, and 10 and 100
// pages with one worker, and prints the times and how they compare. Every run takes the first ten pages of the files
// given over and over until it has its count, so that all runs recognise the same mix; without files, those of
// tests/data/pages. Measure with an optimised build, on a machine that is otherwise idle.
//
//     notavio-recognition-benchmark [PAGE_FILE...]

#include "base/prompts.h"
#include "base/text.h"
#include "base/worker_progress.h"
#include "platform/canvas/qt_fonts.h"
#include "platform/pdf_pages.h"
#include "recognition/run/recog_list.h"
#include "recognition/run/recog_session.h"

#include <QGuiApplication>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>

namespace notavio {
namespace {

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct TTiming {
    double seconds = 0.0;
    double cpuSeconds = 0.0;
};

constexpr int kSampleSize = 10;

// The first pages of the files, each file's in order.
std::vector<CRecogItem> ListPages(const std::vector<std::filesystem::path>& files)
{
    CRecogList list;
    for (const std::filesystem::path& file : files) {
        if (const CStatus added = list.AddFile(file); !added)
            std::fprintf(stderr, "%s\n", added.Error().message.c_str());
    }
    std::vector<CRecogItem> pages;
    for (int i = 0; i < std::min(list.GetCount(), kSampleSize); ++i)
        pages.push_back(list.GetItem(i));
    return pages;
}

std::optional<TTiming> Time(const std::vector<CRecogItem>& pages, int pageCount, int workers)
{
    CRecogList list;
    for (int i = 0; i < pageCount; ++i) {
        const CRecogItem& page = pages[i % pages.size()];
        list.AddPage(page.path, page.pageNumber);
    }
    CSilentPrompts prompts; // Goes on past every question, and keeps quiet so that only the figures show.
    CWorkerProgress progress(workers);
    CRecogSession session(list, {}, prompts, progress);

    const double cpuStart = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const TRecogResult result = session.Run();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const TTiming timing{elapsed.count(), CpuSeconds() - cpuStart};

    const int recognised = static_cast<int>(result.pages.size());
    std::printf("%3d pages, %d worker%s  %8.2f s  %8.2f cpu-s  %6.3f cpu-s a page%s\n", pageCount, workers,
                workers == 1 ? " " : "s", timing.seconds, timing.cpuSeconds, timing.cpuSeconds / pageCount,
                recognised == pageCount ? "" : Format("  (%d recognised)", recognised).c_str());
    std::fflush(stdout);
    if (recognised != pageCount)
        return std::nullopt;
    return timing;
}

int Run(std::vector<std::filesystem::path> files)
{
    if (files.empty()) {
        for (const auto& entry : std::filesystem::directory_iterator(PROJECT_SOURCE_DIR "/tests/data/pages"))
            if (entry.path().extension() == ".tif")
                files.push_back(entry.path());
        std::ranges::sort(files);
    }
    const std::vector<CRecogItem> pages = ListPages(files);
    if (pages.empty()) {
        std::fprintf(stderr, "No page to recognise.\n");
        return 1;
    }
    std::printf("%zu different pages, %d processors\n", pages.size(), DefaultWorkerCount());

    const std::optional<TTiming> one = Time(pages, 40, 1);
    const std::optional<TTiming> eight = Time(pages, 40, 8);
    const std::optional<TTiming> ten = Time(pages, 10, 1);
    const std::optional<TTiming> hundred = Time(pages, 100, 1);
    if (!one || !eight || !ten || !hundred)
        return 1;

    std::printf("eight workers are %.2f times as fast as one (at least 5 wanted)\n", one->seconds / eight->seconds);
    std::printf("100 pages take %.2f times as long as 10 (at most 10 wanted)\n", hundred->seconds / ten->seconds);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory %ld MB\n", usage.ru_maxrss / 1024);
    return 0;
}

} // namespace
} // namespace notavio

int main(int argc, char** argv)
{
    // PDF pages need an application object, but no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "default.warning=false");
    const QGuiApplication application(argc, argv);
    notavio::EnablePdfPages();
    notavio::EnableTextMetrics();

    const std::span<char*> arguments = std::span(argv, argc).subspan(1);
    return notavio::Run({arguments.begin(), arguments.end()});
}
