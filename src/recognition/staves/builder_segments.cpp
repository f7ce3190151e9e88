// Collecting the thin horizontal pieces of ink of a page, strip by strip.
#include "recognition/staves/builder_lines.h"

namespace notavio {
namespace {

struct TRange {
    int first = 0;
    int end = 0;
};

// From the first to the last position whose count passes the test.
template <class TTest>
TRange OuterRange(const TProfile& profile, TTest test)
{
    TRange range{profile.origin, profile.End()};
    while (range.first < range.end && !test(profile.At(range.first)))
        ++range.first;
    while (range.first < range.end && !test(profile.At(range.end - 1)))
        --range.end;
    return range;
}

// The stretches that reach the level; a dip shorter than minGap does not part them.
std::vector<TRange> RangesAtLeast(const TProfile& profile, int level, int minGap = 1)
{
    std::vector<TRange> ranges;
    for (int position = profile.origin; position < profile.End(); ++position) {
        if (profile.At(position) < level)
            continue;
        if (ranges.empty() || position - ranges.back().end >= minGap)
            ranges.push_back({position, position});
        ranges.back().end = position + 1;
    }
    return ranges;
}

// Not so in a solid or crowded area.
bool IsLineBand(const CRunLengthImage& runs, const TRect& band)
{
    const TProfile columns = runs.ColumnProjection(band.Inflated(0, 2 * band.Height() + 5));
    const auto crowded = std::ranges::count_if(columns.counts, [&](int count) { return count > 3 * band.Height(); });
    return crowded < std::min(9 * band.Width() / 10, band.Width() - 1);
}

bool EndsSegment(const TProfile& columns, int start, int x, int bandHeight)
{
    constexpr int kSettledWidth = 6;
    const int count = columns.At(x);
    const auto jumpsFrom = [&](int earlier) {
        const int before = columns.At(earlier);
        return earlier >= start && std::abs(count - before) > 2 &&
               std::max(count, before) >= 2 * std::min(count, before);
    };
    return count == 0 || jumpsFrom(x - 2) || jumpsFrom(x - 1) || (x - start >= kSettledWidth && count < bandHeight / 2);
}

// A band is cut wherever its thickness jumps, as at a stem or a note head.
void CutBand(const CRunLengthImage& runs, const TRect& band, std::vector<TRect>& segments)
{
    const TProfile columns = runs.ColumnProjection(band.Inflated(0, 3));
    for (int x = band.left; x < band.right;) {
        const int start = x++;
        if (columns.At(start) == 0)
            continue;
        while (!EndsSegment(columns, start, x, band.Height()))
            ++x;
        const TRange rows =
            OuterRange(runs.RowProjection({start, band.top, x, band.bottom}), [](int count) { return count > 0; });
        if (rows.first < rows.end)
            segments.push_back({start, rows.first, x, rows.end});
    }
}

void ExtractSegments(const CRunLengthImage& runs, const TRect& group, std::vector<TRect>& segments)
{
    const TProfile rows = runs.RowProjection(group);
    for (const TRange& range : RangesAtLeast(rows, (2 * rows.mean + rows.max) / 3)) {
        const TRect band{group.left, range.first, group.right, range.end};
        if (band.Height() < band.Width() && IsLineBand(runs, band))
            CutBand(runs, band, segments);
    }
}

void ScanStrip(const CRunLengthImage& runs, const TRect& strip, std::vector<TRect>& segments)
{
    constexpr int kGroupGap = 5;
    const TProfile rows = runs.RowProjection(strip);
    for (const TRange& range : RangesAtLeast(rows, rows.min + std::max(5, (rows.mean - rows.min) / 4) + 1)) {
        const TRect band = runs.ClampRect(TRect{strip.left, range.first, strip.right, range.end}.Inflated(2, 2));
        for (const TRange& group : RangesAtLeast(runs.ColumnProjection(band), 1, kGroupGap))
            ExtractSegments(runs, {group.first, band.top, group.end, band.bottom}, segments);
    }
}

} // namespace

TRect FindMusicArea(const CRunLengthImage& runs)
{
    const TRect page{0, 0, runs.Width() - 1, runs.Height() - 1};
    TRange rows = OuterRange(runs.RowProjection(page), [&](int count) { return count < runs.Width() / 2; });
    TRange columns = OuterRange(runs.ColumnProjection(page), [&](int count) { return count < runs.Height() / 2; });

    const TRect inside{columns.first, rows.first, columns.end, rows.end};
    rows =
        OuterRange(runs.RowProjection(inside), [&](int count) { return count > std::max(3, inside.Height() / 500); });
    columns =
        OuterRange(runs.ColumnProjection(inside), [&](int count) { return count > std::max(3, inside.Width() / 500); });
    return {columns.first, rows.first, columns.end, rows.end};
}

std::vector<TRect> ScanStrips(const CRunLengthImage& runs, const TRect& area)
{
    constexpr int kStripCount = 16;
    const int overlap = area.Width() / kStripCount / 4;
    std::vector<TRect> segments;
    for (int index = 0; index < kStripCount; ++index) {
        const int left = area.left + area.Width() * index / kStripCount - (index > 0 ? overlap : 0);
        const int right =
            area.left + area.Width() * (index + 1) / kStripCount - 1 + (index + 1 < kStripCount ? overlap : 0);
        ScanStrip(runs, {left, area.top, right, area.bottom}, segments);
    }
    return segments;
}

} // namespace notavio
