#include "recognition/staves/long_runs.h"

namespace notavio {
namespace {

// Columns from left to left + 2 * halfWidth. A line has more than halfWidth of ink in them.
struct TWindow {
    int left = 0;
    int halfWidth = 0;

    int Right() const { return left + 2 * halfWidth; }
};

struct TBand {
    int rowCount = 0;
    std::optional<TLongRun> run;
};

void CentreSpan(TLongRun& run, const TWindow& window, int width, int row)
{
    const int inset = (2 * window.halfWidth - width) / 2;
    run.spanLeft = window.left + inset;
    run.spanRight = window.Right() - inset;
    run.left = {run.spanLeft, row};
    run.right = {run.spanRight, row};
    run.row = row;
}

void ExtendBeyondWindow(const TPageState& page, TLongRun& run, const TWindow& window, int row, Side side)
{
    const int edge = side == Side::Left ? window.left : window.Right();
    TRun longest;
    for (const int distance : {page.shortUnit, window.halfWidth / 4, window.halfWidth / 2}) {
        const TRun piece = BridgedRunAt(page, edge + Outward(side) * distance, row);
        if (piece.Length() > longest.Length())
            longest = piece;
        if (longest.Length() >= window.halfWidth)
            break;
    }
    if (longest.Length() <= window.halfWidth)
        return;
    if (longest.start < run.left.x)
        run.left = {longest.start, row};
    if (longest.end > run.right.x)
        run.right = {longest.end, row};
}

TBand MeasureBand(const TPageState& page, int firstRow, const TWindow& window)
{
    TBand band;
    bool isSpread = false; // The line is broken inside the window but dense around it.
    for (int row = firstRow; row < std::min(page.Height(), firstRow + (page.longUnit >> 3)); ++row, ++band.rowCount) {
        int width = page.runs.CountRowInk(row, window.left, window.Right());
        if (width <= window.halfWidth) {
            const int around =
                page.runs.CountRowInk(row, window.left - window.halfWidth, window.Right() + window.halfWidth);
            isSpread = isSpread || around > 2 * width;
            if (around <= window.halfWidth || !isSpread)
                break;
            width = around >> 1;
        }
        if (!band.run)
            band.run = TLongRun{.firstRow = row};
        if (width > band.run->spanRight - band.run->spanLeft)
            CentreSpan(*band.run, window, width, row);
    }
    return band;
}

TBand MeasureLongRun(const TPageState& page, int firstRow, const TWindow& window)
{
    TBand band = MeasureBand(page, firstRow, window);
    if (!band.run)
        return band;

    TLongRun& run = *band.run;
    for (int row = firstRow; row <= run.row + page.shortUnit; ++row) {
        ExtendBeyondWindow(page, run, window, row, Side::Left);
        ExtendBeyondWindow(page, run, window, row, Side::Right);
    }
    const bool endsLieToOneSide = (run.left.y - run.row) * (run.right.y - run.firstRow) >= page.shortUnit;
    if (endsLieToOneSide)
        run.row = run.firstRow = (run.left.y + run.right.y) / 2;
    return band;
}

// Moves the end to ink of its row that reaches further out.
bool StepAlongRow(const TPageState& page, TPoint& end, int row, Side side)
{
    const int half = page.longUnit / 2;
    const std::pair<int, int> probes[] = {{0, half}, {half, half}, {page.longUnit, page.longUnit}};
    for (const auto& [distance, minLength] : probes) {
        const TRun run = InkRunAt(page, end.x + Outward(side) * distance, row);
        if (run.Length() > minLength && Outward(side) * (EndOf(run, side) - end.x) > 0) {
            end = {EndOf(run, side), row};
            return true;
        }
    }
    return false;
}

TPoint FollowRows(const TPageState& page, TPoint end, Side side, int rowStep)
{
    int row = end.y;
    for (int failures = 0; failures < page.shortUnit; ++failures, row += rowStep) {
        while (StepAlongRow(page, end, row, side))
            failures = 0;
    }
    return end;
}

bool FollowLineEnd(const TPageState& page, TLongRun& run, Side side)
{
    const TPoint start = run.End(side);
    const TPoint up = FollowRows(page, start, side, -1);
    const TPoint down = FollowRows(page, start, side, 1);
    run.End(side) = Outward(side) * (up.x - down.x) > 0 ? up : down;
    return run.End(side) != start;
}

} // namespace

int TLongRun::Slope() const
{
    return Length() > 0 ? static_cast<int>(int64_t{right.y - left.y} * 65536 / Length() >> 6) : 0;
}

TLongRunTable ScanLongRuns(const TPageState& page, int centre)
{
    const TWindow window{centre - 2 * page.longUnit, 2 * page.longUnit};
    const int borderDepth = page.longUnit + 2 * page.shortUnit;
    const int darkRowInk = (page.Width() >> 1) + (page.Width() >> 2);
    const auto inkOf = [&](int row) { return page.runs.CountRowInk(row, 0, page.Width()); };

    int row = 4 * page.shortUnit;
    while (row < borderDepth && inkOf(row) > darkRowInk)
        ++row;

    TLongRunTable table{.centre = centre};
    for (; row < page.Height() - page.shortUnit; ++row) {
        const bool isBottomBorder = row >= page.Height() - borderDepth && inkOf(row) > darkRowInk;
        if (inkOf(row) < page.longUnit || isBottomBorder)
            continue;
        const TBand band = MeasureLongRun(page, row, window);
        if (band.run)
            table.runs.push_back(*band.run);
        row += band.rowCount;
    }
    return table;
}

std::optional<TLongRun> FindLongRunNear(const TPageState& page, int centre, int row, int rowCount)
{
    for (int offset = 0; offset < rowCount; ++offset) {
        if (const TBand band = MeasureLongRun(page, row + offset, {centre, page.longUnit}); band.run)
            return band.run;
    }
    return std::nullopt;
}

void ExtendLongRuns(const TPageState& page, TLongRunTable& table)
{
    bool moved = false;
    int totalLength = 0;
    for (TLongRun& run : table.runs) {
        moved |= FollowLineEnd(page, run, Side::Right);
        moved |= FollowLineEnd(page, run, Side::Left);
        totalLength += run.Length();
    }
    if (moved)
        table.meanLength = totalLength / static_cast<int>(table.runs.size() + 1);
}

} // namespace notavio
