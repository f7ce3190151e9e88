#include "recognition/page/wavy_line.h"

#include "recognition/page/page_state.h"

#include <limits>

namespace notavio {
namespace {

constexpr int kGap = -1;

// The ink run of a row that lies wholly between the two columns, near the left one.
std::optional<TRun> FitIntervalToRun(const CRunLengthImage& runs, int left, int right, int row)
{
    TRun run = runs.FindRowRun(left + (right - left) / 4, row);
    if (!run.ink)
        run = runs.FindRowRun(run.end, row);
    return run.ink && run.start >= left && run.end - 1 <= right ? std::optional(run) : std::nullopt;
}

// The columns around the darkest one that are a third full, widened by half on either side; both ends included.
std::pair<int, int> FindSwingColumns(const CRunLengthImage& runs, const TRect& window)
{
    const TProfile columns = runs.ColumnProjection(window);
    int left = window.left + static_cast<int>(std::ranges::max_element(columns.counts) - columns.counts.begin());
    int right = left;
    while (columns.At(left - 1) > window.Height() / 3)
        --left;
    while (columns.At(right + 1) > window.Height() / 3)
        ++right;
    const int half = (right - left) / 2;
    return {left - half, right + half};
}

struct TRhythm {
    int count = 0; // of waves between the first and the last turn
    int period = 0;
};

struct TEdgeSwing {
    int range = 0;
    TRhythm maxima;
    TRhythm minima;
};

TRhythm RhythmOf(const std::vector<int>& turns)
{
    const int count = static_cast<int>(turns.size()) - 1;
    return count > 0 ? TRhythm{count, (turns.back() - turns.front()) / count} : TRhythm{};
}

TEdgeSwing MeasureSwing(std::span<const int> edge)
{
    const std::size_t margin = edge.size() / 10;
    const auto [least, most] = std::ranges::minmax(edge.subspan(margin, edge.size() - 2 * margin));
    if (most - least < 4)
        return {};
    const int amplitude = std::max(2, (most - least) / 4);

    // A turn counts once the edge has come back from it by the amplitude.
    std::vector<int> maxima, minima;
    int sign = 1;
    for (int row = 1, turn = 1; row < std::ssize(edge); ++row) {
        if (sign * edge[row] >= sign * edge[turn]) {
            turn = row;
        } else if (sign * (edge[turn] - edge[row]) >= amplitude) {
            (sign > 0 ? maxima : minima).push_back(turn);
            sign = -sign;
            turn = row;
        }
    }
    return {most - least, RhythmOf(maxima), RhythmOf(minima)};
}

bool AreAlike(int first, int second)
{
    return first <= 2 * second && second <= 2 * first;
}

bool SwingTogether(const TEdgeSwing& left, const TEdgeSwing& right, int height, int periodLimit)
{
    const auto isSteady = [&](TRhythm rhythm) {
        return rhythm.count >= 2 && rhythm.period <= 3 * periodLimit / 2 &&
               (rhythm.count + 2) * rhythm.period >= 4 * height / 5;
    };
    return AreAlike(left.range, right.range) && AreAlike(left.maxima.period, right.minima.period) &&
           AreAlike(left.minima.period, right.maxima.period) &&
           std::ranges::all_of(std::array{left.maxima, left.minima, right.maxima, right.minima}, isSteady);
}

} // namespace

std::optional<TRect> TestWavyLine(const TPageState& page, const TRect& window, int sizeLimit, int periodLimit)
{
    const CRunLengthImage& runs = page.runs;
    const TRect middle = window.Inflated(0, -window.Width() / 2);
    if (window.IsEmpty() || 2 * window.Width() > window.Height() || middle.Height() > sizeLimit ||
        runs.RowProjection(middle).min == 0)
        return std::nullopt;
    const auto [left, right] = FindSwingColumns(runs, window);
    if (3 * (right - left) > window.Height())
        return std::nullopt;

    TRect box{left, window.top, right, window.bottom};
    while (box.top < box.bottom && !FitIntervalToRun(runs, left, right, box.top))
        ++box.top;
    while (box.top < box.bottom && !FitIntervalToRun(runs, left, right, box.bottom - 1))
        --box.bottom;
    if (box.Height() < std::max(box.Width(), 1) || 2 * box.Height() > sizeLimit)
        return std::nullopt;

    std::vector<int> leftEdge, rightEdge;
    for (int row = box.top; row < box.bottom; ++row) {
        const std::optional<TRun> run = FitIntervalToRun(runs, left, right, row);
        leftEdge.push_back(run ? run->start : kGap);
        rightEdge.push_back(run ? run->end - 1 : kGap);
    }
    FillProfileGaps(leftEdge);
    FillProfileGaps(rightEdge);
    if (!SwingTogether(MeasureSwing(leftEdge), MeasureSwing(rightEdge), box.Height(), periodLimit))
        return std::nullopt;
    return box;
}

bool IsWavyLine(const TPageState& page, const TRect& window)
{
    return TestWavyLine(page, window, std::numeric_limits<int>::max(), window.Height() / 5).has_value();
}

void DropOutlyingWidths(std::span<int> widths, int limit)
{
    constexpr int kLargestJump = 5;
    const int count = std::ssize(widths);
    for (int index = 0; index < count; ++index) {
        if (widths[index] > limit)
            widths[index] = kGap;
        if (index + 1 < count && std::abs(widths[index + 1] - widths[index]) > kLargestJump)
            widths[++index] = kGap;
    }

    // The value next to a gap is often a part of whatever caused it.
    const auto dropBesideGap = [&](int index, int away) {
        const int beyond = widths[index + away];
        if (widths[index - away] < 0 && (beyond < 0 || 2 * widths[index] > 3 * beyond))
            widths[index] = kGap;
    };
    for (int index = 1; index + 1 < count; ++index)
        dropBesideGap(index, 1);
    for (int index = count - 2; index >= 1; --index)
        dropBesideGap(index, -1);
}

void FillProfileGaps(std::span<int> values)
{
    TPoint last{0, 0}; // an index and its value
    for (int index = 0; index < std::ssize(values);) {
        int end = index;
        while (end < std::ssize(values) && values[end] < 0)
            ++end;
        const TPoint next = end < std::ssize(values) ? TPoint{end, values[end]} : TPoint{index + 1, 0};
        for (; index < end; ++index)
            values[index] = last.y + Scale(next.y - last.y, index - last.x, next.x - last.x);
        last = next;
        ++index;
    }
}

} // namespace notavio
