#include "recognition/page/profile_peaks.h"

#include "recognition/page/run_length_image.h"

namespace notavio {
namespace {

int FindPeakFrom(const TProfile& profile, int start, int step, int peak, int drop)
{
    int best = -1;
    for (int index = start; index >= 0 && index < profile.Size(); index += step) {
        const int count = profile[index];
        if (count == peak)
            return index;
        if (count > peak - drop && (best < 0 || count > profile[best]))
            best = index;
        else if (count < peak - drop && best >= 0)
            break;
    }
    return best;
}

} // namespace

int FindFirstPeak(const TProfile& profile, int peak, int drop)
{
    return std::max(0, FindPeakFrom(profile, 0, 1, peak, drop));
}

int FindLastPeak(const TProfile& profile, int start, int peak, int drop)
{
    return FindPeakFrom(profile, std::min(start, profile.Size() - 1), -1, peak, drop);
}

int ArgMinOfRange(const TProfile& profile, int first, int last)
{
    int best = first;
    for (int index = first + 1; index <= last; ++index)
        if (profile[index] < profile[best])
            best = index;
    return best;
}

int ArgMaxOfRange(const TProfile& profile, int first, int last)
{
    int best = first;
    for (int index = first + 1; index <= last; ++index)
        if (profile[index] > profile[best])
            best = index;
    return best;
}

int MeanOfRange(const TProfile& profile, int first, int last)
{
    if (first >= last)
        return 0;
    const int size = last - first + 1;
    int sum = 0;
    for (int index = first; index <= last; ++index)
        sum += profile[index];
    return (sum + size / 2) / size;
}

int MinOfRange(const TProfile& profile, int from, int end)
{
    return profile[ArgMinOfRange(profile, from, end - 1)];
}

int CountEmptyRows(const TProfile& rows)
{
    return static_cast<int>(std::ranges::count(rows.counts, 0));
}

bool HasSingleFall(const TProfile& profile, int size)
{
    int stretches = 0;
    bool isFalling = false;
    for (int index = 1; index < size; ++index) {
        if (profile[index] == profile[index - 1])
            continue;
        const bool falls = profile[index] < profile[index - 1];
        stretches += falls && !isFalling;
        isFalling = falls;
    }
    return stretches < 2;
}

std::optional<TPeakRun> FindPeakRun(const TProfile& profile, int threshold, int start)
{
    if (profile[start] <= threshold)
        return std::nullopt;
    TPeakRun run{start, start, start};
    while (run.first > 0 && profile[run.first - 1] > threshold)
        --run.first;

    const int deepestDip = 5 * threshold / 6;
    for (int dips = 0; run.last + 1 < profile.Size(); ++run.last) {
        const int count = profile[run.last + 1];
        dips = count > threshold ? dips / 4 : dips + 1;
        if (count <= deepestDip || (count <= threshold && dips > threshold / 4))
            break;
    }
    run.peak = ArgMaxOfRange(profile, run.first, run.last);
    return run;
}

TProfile ColumnRunLengths(const CRunLengthImage& runs, int left, int right, int row)
{
    return BridgedColumnRunLengths(runs, left, right, row, 0, 0);
}

TProfile BridgedColumnRunLengths(const CRunLengthImage& runs, int left, int right, int row, int step, int gap)
{
    TProfile lengths;
    lengths.origin = left;
    for (int column = left; column < right; ++column) {
        const auto inkAt = [&](int y) {
            const TRun run = runs.FindColumnRun(column, y);
            return run.ink ? run.Length() : 0;
        };
        const TRun run = runs.FindColumnRun(column, row);
        const int above = row - run.start < gap ? inkAt(run.start - step) : 0;
        const int below = run.end - row < gap ? inkAt(run.end + step) : 0;
        lengths.counts.push_back(run.ink ? above + run.Length() + below : 0);
    }
    if (left < right) {
        lengths.min = std::ranges::min(lengths.counts);
        lengths.max = std::ranges::max(lengths.counts);
        lengths.mean = (lengths.Sum() + lengths.Size() / 2) / lengths.Size();
    }
    return lengths;
}

} // namespace notavio
