#include "recognition/staves/line_probes.h"

namespace notavio {
namespace {

int GapBefore(std::span<const TInkRun> runs, int index)
{
    return runs[index].start - runs[index - 1].end;
}

TRun JoinNeighbours(std::span<const TInkRun> runs, int index, int longPiece)
{
    const auto length = [&](int offset) { return runs[index + offset].Length(); };
    const auto gapBefore = [&](int offset) { return GapBefore(runs, index + offset); };
    const int halfPiece = longPiece / 2;

    int first = 0;
    if (gapBefore(0) < std::min({halfPiece, 2 * length(0), 2 * length(-1)}))
        first = length(-1) >= halfPiece && gapBefore(-1) < std::min(halfPiece, 2 * length(-1)) ? -2 : -1;
    int last = 0;
    if (gapBefore(1) < std::min({longPiece / 4, 2 * length(0), 2 * length(1)}))
        last = length(2) >= halfPiece && gapBefore(2) < std::min({halfPiece, 2 * length(1), 2 * length(2)}) ? 2 : 1;

    int gaps = 0;
    for (int offset = 0; offset <= last; ++offset)
        gaps += gapBefore(offset);
    int ink = 0;
    for (int offset = first; offset <= last; ++offset)
        ink += length(offset);
    if (gaps >= ink)
        first = last = 0;
    return {runs[index + first].start, runs[index + last].end, true};
}

TRun BridgeGapBefore(std::span<const TInkRun> runs, int index, int maxGap)
{
    const TInkRun before = runs[index - 1];
    const TInkRun after = runs[index];
    const int gap = GapBefore(runs, index);
    if (gap < maxGap && 2 * gap <= std::min(before.Length(), after.Length()))
        return {before.start, after.end, true};
    return {};
}

} // namespace

TRun InkRunAt(const TPageState& page, int x, int row)
{
    const TRun run = page.runs.FindRowRun(x, row);
    return run.ink ? run : TRun{};
}

TRun BridgedRunAt(const TPageState& page, int x, int row)
{
    const std::span<const TInkRun> runs = page.runs.GetRowRecord(row);
    const auto found = std::ranges::upper_bound(runs, x, {}, [](TInkRun run) { return int{run.end}; });
    if (found == runs.end())
        return {};

    // Nothing is joined near the ends of a row, where the margins hold specks and instrument names.
    const int index = static_cast<int>(found - runs.begin());
    const int runsAfter = static_cast<int>(runs.end() - found) - 1 - (runs.back().end == page.Width());
    if (x < found->start)
        return index >= 2 && runsAfter >= 1 ? BridgeGapBefore(runs, index, page.resolution >> 5) : TRun{};

    const int longPiece = page.resolution >> 3;
    if (index >= 2 && runsAfter >= 2 && found->Length() <= longPiece)
        return JoinNeighbours(runs, index, longPiece);
    return {found->start, found->end, true};
}

} // namespace notavio
