// Thinning out the long runs until those are left that can be staff lines.
#include "recognition/staves/long_runs.h"

#include <array>

namespace notavio {
namespace {

struct TDistanceBin {
    int value = 0;
    int count = 1;
};

// How far a run lies below another at the left end, at the right end and in the window.
std::array<int, 3> Distances(const TLongRun& upper, const TLongRun& lower)
{
    return {lower.left.y - upper.left.y, lower.right.y - upper.right.y, lower.row - upper.row};
}

void CompactLongRuns(TLongRunTable& table, int minLength)
{
    std::erase_if(table.runs, [&](const TLongRun& run) { return run.Length() <= minLength; });
}

// About three quarters of the line spacing, or 0.
int EstimateLineGap(const TPageState& page, const std::vector<TLongRun>& runs)
{
    constexpr size_t kMaxBins = 20;
    std::vector<TDistanceBin> bins;
    for (size_t index = 1; index < runs.size() && bins.size() < kMaxBins; ++index) {
        const auto [atLeft, atRight, inWindow] = Distances(runs[index - 1], runs[index]);
        const int distance = (atLeft + atRight) >> 1;
        const bool areLong = std::min(runs[index - 1].Length(), runs[index].Length()) > page.Width() >> 2;
        if (!areLong || distance <= page.shortUnit || distance >= page.resolution >> 3)
            continue;
        const auto bin = std::ranges::find_if(
            bins, [&](TDistanceBin each) { return std::abs(each.value - distance) < (page.shortUnit + 1) >> 1; });
        if (bin == bins.end())
            bins.push_back({distance});
        else
            *bin = {(bin->value + distance + 1) >> 1, bin->count + 1};
    }
    if (bins.empty())
        return 0;
    std::ranges::stable_sort(bins, {}, &TDistanceBin::value);
    const int spacing = std::ranges::max(bins, {}, &TDistanceBin::count).value;
    return spacing - ((spacing + 2) >> 2);
}

int DefaultLineDistance(int resolution)
{
    const int correction = resolution <= 205   ? -2
                           : resolution <= 305 ? 0
                           : resolution <= 512 ? 4 * (resolution >> 8)
                                               : 8 * (resolution >> 9);
    return (resolution >> 7) + (resolution >> 5) - correction;
}

bool AreSeparateLines(const TLongRun& upper, const TLongRun& lower, int minDistance)
{
    constexpr int kScoreOfSeparateLines = 5;
    const int nearlyEnough = std::max(5, minDistance - (minDistance >> 2));
    int score = 0;
    for (const int distance : Distances(upper, lower))
        score += distance >= minDistance ? 2 : distance >= nearlyEnough ? 1 : 0;
    return score >= kScoreOfSeparateLines;
}

void MergeCloseLongRuns(const TPageState& page, TLongRunTable& table)
{
    const int gap = EstimateLineGap(page, table.runs);
    table.minLineDistance = gap != 0 ? gap : DefaultLineDistance(page.resolution);
    const int mergeDistance = gap != 0 ? gap - page.shortUnit : table.minLineDistance;

    std::vector<TLongRun> kept;
    for (const TLongRun& run : table.runs) {
        if (kept.empty() || AreSeparateLines(kept.back(), run, mergeDistance))
            kept.push_back(run);
        else if (run.Length() > kept.back().Length())
            kept.back() = run;
    }
    table.runs = std::move(kept);
}

std::vector<TDistanceBin> CountSpacings(const TPageState& page, const std::vector<TLongRun>& runs)
{
    constexpr size_t kMaxBins = 10;
    const int tolerance = std::max(3, page.shortUnit);
    std::vector<TDistanceBin> bins;
    for (size_t index = 1; index < runs.size(); ++index) {
        const std::array<int, 3> distances = Distances(runs[index - 1], runs[index]);
        const int mean = (distances[0] + distances[1] + distances[2] + 1) / 3;
        const auto bin = std::ranges::find_if(bins, [&](TDistanceBin each) {
            return std::ranges::all_of(distances, [&](int one) { return std::abs(each.value - one) <= tolerance; });
        });
        if (bin != bins.end()) {
            *bin = {(bin->value * bin->count + mean) / (bin->count + 1), bin->count + 1};
            continue;
        }
        if (bins.size() == kMaxBins)
            bins.erase(std::ranges::min_element(bins, {}, &TDistanceBin::count));
        bins.push_back({mean});
    }
    return bins;
}

void EstimateSpacings(const TPageState& page, TLongRunTable& table)
{
    constexpr int kMinMembers = 5;
    std::vector<TDistanceBin> bins = CountSpacings(page, table.runs);
    std::ranges::stable_sort(bins, {}, &TDistanceBin::count);
    std::ranges::reverse(bins);
    const auto standsOut = [&](size_t rank) {
        return rank < bins.size() && bins[rank].count >= kMinMembers && bins[rank].value > page.shortUnit &&
               bins[rank].value < page.longUnit;
    };
    table.mainSpacing = standsOut(0) ? bins[0].value : 0;
    table.smallSpacing = standsOut(1) ? std::min(table.mainSpacing, bins[1].value) : 0;
}

void DropIsolatedRuns(const TPageState& page, TLongRunTable& table)
{
    const int maxGap = (page.resolution >> 4) + std::max(table.mainSpacing, page.resolution >> 3);
    const std::vector<TLongRun>& runs = table.runs;
    std::vector<TLongRun> kept;
    for (size_t index = 0; index < runs.size(); ++index) {
        const bool hasOneAbove = !kept.empty() && runs[index].row - kept.back().row <= maxGap;
        const bool hasOneBelow = index + 1 < runs.size() && runs[index + 1].row - runs[index].row <= maxGap;
        if (hasOneAbove || hasOneBelow)
            kept.push_back(runs[index]);
    }
    table.runs = std::move(kept);
}

int MinLineLength(int meanLength, int pageWidth)
{
    if (meanLength < pageWidth >> 1)
        return meanLength / 5;
    return meanLength >= 2 * pageWidth / 3 ? meanLength / 2 : meanLength / 3;
}

} // namespace

void FilterLongRuns(const TPageState& page, TLongRunTable& table)
{
    ExtendLongRuns(page, table);
    CompactLongRuns(table, table.meanLength >> 3);
    MergeCloseLongRuns(page, table);
    ExtendLongRuns(page, table);
    ExtendLongRuns(page, table);
    CompactLongRuns(table, MinLineLength(table.meanLength, page.Width()));
    EstimateSpacings(page, table);
    DropIsolatedRuns(page, table);
}

} // namespace notavio
