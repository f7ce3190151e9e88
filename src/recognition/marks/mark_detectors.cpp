#include "recognition/marks/mark_detectors.h"

namespace notavio {

bool StandsFree(const TMarkSearch& search, const TRect& box)
{
    const TRect around = box.Inflated(3, 3);
    const auto isBlank = [&](int x, int y) {
        const TRun run = search.runs.FindRowRun(x, y);
        // A line's ragged edge lies right beside its long runs.
        const auto isLine = [&](int row) {
            return search.runs.CountRowInk(row, x - search.size, x + search.size) == 2 * search.size;
        };
        return !run.ink || isLine(y - 1) || isLine(y) || isLine(y + 1);
    };
    int inked = 0;
    for (int y = around.top; y < around.bottom; ++y)
        inked += !isBlank(around.left, y) + !isBlank(around.right - 1, y);
    for (int x = around.left; x < around.right; ++x)
        inked += !isBlank(x, around.top) + !isBlank(x, around.bottom - 1);
    return inked <= 1;
}

std::vector<TRun> ListCandidateRuns(const CRunLengthImage& runs, const TRect& area)
{
    std::vector<TRun> candidates;
    for (const TInkRun run : runs.GetColumnRecord(area.Center().x))
        if (run.start >= area.top && run.start <= area.bottom)
            candidates.push_back({run.start, run.end, true});
    return candidates;
}

int CountSectionsOnLine(std::span<const TRun> sections, int tip)
{
    const auto centre = [](const TRun& run) { return (run.start + run.end) / 2; };
    const int length = std::ssize(sections);
    const int farEnd = (centre(sections[length - 2]) + centre(sections[length - 1])) / 2;
    int count = 0;
    for (int index = 0; index < length; ++index) {
        const int onLine = tip + index * (farEnd - tip) / length;
        count += sections[index].start <= onLine && onLine <= sections[index].end;
    }
    return count;
}

} // namespace notavio
