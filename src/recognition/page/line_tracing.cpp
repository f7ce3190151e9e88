#include "recognition/page/line_tracing.h"

#include "recognition/page/page_state.h"

namespace notavio {
namespace {

// A place as its position along the line and its track: the row of a horizontal line, the column of a vertical one.
struct TPlace {
    int along = 0;
    int track = 0;
};

class CLineTracer {
public:
    CLineTracer(const TPageState& page, bool vertical)
        : m_page(page), m_vertical(vertical), m_shortestStep(page.longUnit - page.longUnit / 4)
    {
    }

    std::pair<TPlace, TPlace> Trace(TPlace from, TPlace to, int gapTolerance) const
    {
        auto [run, track] = FindLongestRun(from, to);
        if (!run.ink)
            return {from, from};
        run = BridgeGaps(run, track, gapTolerance);
        return {Follow({run.start, track}, -1), Follow({run.end, track}, 1)};
    }

private:
    TRun RunAt(int along, int track) const
    {
        return m_vertical ? m_page.runs.FindColumnRun(track, along) : m_page.runs.FindRowRun(along, track);
    }

    std::pair<TRun, int> FindLongestRun(TPlace from, TPlace to) const
    {
        std::pair<TRun, int> longest;
        int longestLength = 0;
        for (int track = from.track; track < to.track; ++track) {
            for (const TInkRun run :
                 m_vertical ? m_page.runs.GetColumnRecord(track) : m_page.runs.GetRowRecord(track)) {
                if (run.start >= to.along)
                    break;
                const int length = run.end > from.along ? CountedLength(run, from.along, to.along) : 0;
                if (length > longestLength) {
                    longestLength = length;
                    longest = {{run.start, run.end, true}, track};
                }
            }
        }
        return longest;
    }

    // A vertical run counts only when it lies mostly inside the window, or the stem of a note on the next staff would
    // win.
    int CountedLength(TInkRun run, int from, int to) const
    {
        if (!m_vertical || (run.start <= from && run.end >= to))
            return run.Length();
        const int end = run.end > to ? (run.end + to) / 2 : run.end;
        const int inside = std::min(end, to) - std::max<int>(run.start, from);
        return 2 * inside > end - run.start ? end - run.start : 0;
    }

    TRun BridgeGaps(TRun run, int track, int gapTolerance) const
    {
        const int shortestPiece = std::max(run.Length(), 2 * m_page.shortUnit) / 4;
        const TRun gapBefore = RunAt(run.start - 1, track);
        const TRun gapAfter = RunAt(run.end, track);
        const TRun before = RunAt(gapBefore.start - 1, track);
        const TRun after = RunAt(gapAfter.end, track);
        if (gapBefore.Length() < gapTolerance && before.ink && before.Length() > shortestPiece)
            run.start = before.start;
        if (gapAfter.Length() < gapTolerance && after.ink && after.Length() > shortestPiece)
            run.end = after.end;
        return run;
    }

    struct TStep {
        TRun run;
        int tracks = 0; // signed
    };

    // The run on the next track to one side, or on the one after it when that leads much further.
    TStep StepAside(TPlace end, int direction, int side) const
    {
        const int lastPixel = direction < 0 ? end.along : end.along - 1;
        const TRun next = RunAt(lastPixel, end.track + side);
        const TRun second = RunAt(lastPixel, end.track + 2 * side);
        const int gain = direction < 0 ? next.start - second.start : second.end - next.end;
        if (second.ink && (!next.ink || gain > m_shortestStep))
            return {second, 2 * side};
        return next.ink ? TStep{next, side} : TStep{};
    }

    TPlace Follow(TPlace end, int direction) const
    {
        for (;;) {
            const TStep before = StepAside(end, direction, -1);
            const TStep after = StepAside(end, direction, 1);
            const auto [run, tracks] = before.run.Length() >= after.run.Length() ? before : after;
            const int ahead = direction < 0 ? end.along - run.start : run.end - end.along;
            const int shortest = m_shortestStep * std::abs(tracks);
            if (!run.ink || ahead <= 0 || run.Length() <= shortest || run.Length() - ahead <= shortest / 4)
                return end;
            end = {end.along + direction * ahead, end.track + tracks};
        }
    }

    const TPageState& m_page;
    const bool m_vertical;
    const int m_shortestStep;
};

} // namespace

TTracedLine TraceHorizontalLine(const TPageState& page, const TRect& window, int gapTolerance)
{
    const auto [start, end] =
        CLineTracer(page, false).Trace({window.left, window.top}, {window.right, window.bottom}, gapTolerance);
    return {{start.along, start.track}, {end.along, end.track}};
}

TTracedLine TraceVerticalLine(const TPageState& page, const TRect& window, int gapTolerance)
{
    const auto [start, end] =
        CLineTracer(page, true).Trace({window.top, window.left}, {window.bottom, window.right}, gapTolerance);
    return {{start.track, start.along}, {end.track, end.along}};
}

} // namespace notavio
