#include "recognition/marks/wavy_mark.h"

namespace notavio {
namespace {

// A level stretch of an edge whose neighbours both lie lower, or both higher.
struct TOutlineExtremum {
    int first = 0;
    int end = 0;
    int row = 0;

    int Centre() const { return (first + end) / 2; }
    bool Overlaps(const TOutlineExtremum& other) const { return first < other.end && other.first < end; }
};

using TExtrema = std::vector<TOutlineExtremum>;

// Takes a one-column extremum out, together with the less pronounced of the two opposite ones beside it.
template <class IsNoise>
void MergeNarrow(TExtrema& extrema, TExtrema& opposites, IsNoise isNoise)
{
    for (auto narrow = extrema.begin(); narrow != extrema.end() && extrema.size() >= 2;) {
        const auto next = std::ranges::lower_bound(opposites, narrow->end, {}, &TOutlineExtremum::first);
        const bool isInner = next != opposites.begin() && next != opposites.end();
        if (narrow->end - narrow->first > 1 || !isInner || !(isNoise(*narrow, next[-1]) || isNoise(*narrow, *next))) {
            ++narrow;
            continue;
        }
        const bool keepsPrevious = std::abs(next[-1].row - narrow->row) > std::abs(next->row - narrow->row);
        *next = {next[-1].first, next->end, keepsPrevious ? next[-1].row : next->row};
        opposites.erase(next - 1);
        narrow = extrema.erase(narrow);
    }
}

struct TEdgeShape {
    TExtrema peaks; // the highest on the page
    TExtrema valleys;

    TEdgeShape(const TOutline& outline, int TRun::*edge, int roughness)
    {
        const int count = std::ssize(outline);
        for (int first = 0, end = 0; first < count; first = end) {
            const int row = outline[first].*edge;
            while (end < count && outline[end].*edge == row)
                ++end;
            const int before = first > 0 ? outline[first - 1].*edge : row;
            const int after = end < count ? outline[end].*edge : row;
            if (before >= row && after >= row)
                peaks.push_back({first, end, row});
            if (before <= row && after <= row)
                valleys.push_back({first, end, row});
        }

        const auto isAdjacent = [&](const TOutlineExtremum& narrow, const TOutlineExtremum& other) {
            return std::max(narrow.first - other.end, other.first - narrow.end) < std::max(1, roughness);
        };
        const auto isLevelWith = [&](const TOutlineExtremum& narrow, const TOutlineExtremum& other) {
            return std::abs(narrow.row - other.row) < roughness;
        };
        MergeNarrow(peaks, valleys, isAdjacent);
        MergeNarrow(valleys, peaks, isAdjacent);
        MergeNarrow(peaks, valleys, isLevelWith);
        MergeNarrow(valleys, peaks, isLevelWith);
    }
};

// Each edge of the zigzag has three peaks and three valleys, its ends counted in.
double ExtremaCountScore(const TEdgeShape& top, const TEdgeShape& bottom)
{
    double sum = 0;
    for (const TExtrema* extrema : {&top.peaks, &top.valleys, &bottom.peaks, &bottom.valleys}) {
        const std::size_t count = extrema->size();
        if (count < 2 || count > 4)
            return 0;
        sum += count == 3 ? 1 : 0.5;
    }
    return sum / 4;
}

// The thick strokes slant, so the turns of the two edges follow one another in a fixed order.
double ExtremaOrderScore(const TEdgeShape& top, const TEdgeShape& bottom)
{
    struct TOrder {
        const TExtrema& earlier;
        std::size_t earlierIndex;
        const TExtrema& later;
        std::size_t laterIndex;
        double weight;
        double weightIfOverlapping = 0;
    };
    const auto last = [](const TExtrema& extrema) { return std::max<std::size_t>(extrema.size(), 3) - 1; };
    const TOrder orders[] = {
        {top.valleys, 0, top.peaks, 0, 0.05},
        {bottom.valleys, 0, bottom.peaks, 0, 0.1},
        {bottom.peaks, 0, top.peaks, 0, 0.1},
        {top.peaks, 0, bottom.valleys, 1, 0.1, 0.05},
        {bottom.valleys, 1, top.valleys, 1, 0.1},
        {top.valleys, 1, bottom.peaks, 1, 0.1},
        {bottom.peaks, 1, top.peaks, 1, 0.1},
        {top.peaks, 1, bottom.valleys, 2, 0.1, 0.05},
        {bottom.valleys, 2, top.valleys, 2, 0.1},
        {bottom.valleys, last(bottom.valleys), bottom.peaks, last(bottom.peaks), 0.1},
        {top.valleys, last(top.valleys), top.peaks, last(top.peaks), 0.05},
    };
    double score = 0;
    for (const TOrder& order : orders) {
        if (order.earlierIndex >= order.earlier.size() || order.laterIndex >= order.later.size())
            continue;
        const TOutlineExtremum& earlier = order.earlier[order.earlierIndex];
        const TOutlineExtremum& later = order.later[order.laterIndex];
        score += earlier.Centre() < later.Centre() ? order.weight
                 : earlier.Overlaps(later)         ? order.weightIfOverlapping
                                                   : 0;
    }
    return score;
}

// Type faces cut the two thin ends off in different ways. This draws both out to a point, the left one downwards and
// the right one upwards.
TOutline WithPointedEnds(const TOutline& outline, int trim)
{
    TOutline pointed(outline.begin() + trim, outline.end() - trim);
    pointed.insert(pointed.begin(), 2, {pointed.front().start + 2, pointed.front().end + 2});
    pointed.insert(pointed.end(), 2, {pointed.back().start - 2, pointed.back().end - 2});
    return pointed;
}

} // namespace

double ScoreZigzag(const TOutline& blot, int lineSpacing)
{
    const TOutline outline = WithPointedEnds(blot, lineSpacing / 10);
    const int roughness = lineSpacing / 20;
    const TEdgeShape top(outline, &TRun::start, roughness);
    const TEdgeShape bottom(outline, &TRun::end, roughness);
    const double countScore = ExtremaCountScore(top, bottom);
    const double orderScore = ExtremaOrderScore(top, bottom);
    return std::min(countScore, orderScore) < 0.5 ? 0 : (countScore + orderScore) / 2;
}

} // namespace notavio
