#include "recognition/page/convex_blob.h"

#include "recognition/page/run_length_image.h"

#include <functional>
#include <vector>

namespace notavio {

namespace {

constexpr double kMaxBadShare = 0.3;
constexpr double kMinGoodShare = 0.16;
constexpr double kMinNetShare = 0.05;

// Counts the steps of an outline that go the way a round shape's do, and the length of those that do not.
struct TOutlineSteps {
    int good = 0;
    int bad = 0;

    void Expect(int step)
    {
        good += step > 0;
        bad += std::max(0, -step);
    }
};

// The second of the values in the given order, so that one stray row does not count.
template <class TOrder>
int SecondMostExtreme(std::vector<int> values, TOrder order)
{
    std::sort(values.begin(), values.end(), order);
    return values[std::min<size_t>(1, values.size() - 1)];
}

// One piece of ink under a probe, examined as a blob.
class CBlobProbe {
public:
    CBlobProbe(const CRunLengthImage& runs, const TRect& area, int minSize, int maxSize, TPoint seed)
        : m_runs(runs), m_area(area), m_minSize(minSize), m_maxSize(maxSize), m_seed(seed)
    {
    }

    bool Trace() { return FindRows() && TraceRows(); }
    bool HasBlobProportions(int margin) const;
    bool IsRound();

    int Right() const { return m_right; }
    TConvexBlob Result() const { return {{m_left, m_top, m_right, m_bottom + 1}, std::ranges::max(m_rightEdges)}; }

private:
    int Height() const { return m_bottom - m_top + 1; }
    int MiddleRow() const { return m_top + (m_bottom - m_top) / 2; }
    int MiddleColumn() const { return m_left + (m_right - m_left) / 2; }

    int FindOuterRow(int step, int limit) const;
    int TrimToBody(int& outerRow, int step) const;
    bool FindRows();
    bool TraceRows();

    const CRunLengthImage& m_runs;
    const TRect m_area;
    const int m_minSize;
    const int m_maxSize;
    const TPoint m_seed;

    // All four are inclusive.
    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;
    std::vector<int> m_leftEdges;
    std::vector<int> m_rightEdges;
    TOutlineSteps m_steps;
};

// The last row, going from the seed towards the limit, up to which the ink is connected.
int CBlobProbe::FindOuterRow(int step, int limit) const
{
    int from = m_seed.x;
    int to = m_seed.x;
    int row = m_seed.y;
    for (; (limit - row) * step >= 0; row += step) {
        bool goesOn = false;
        for (int x = from; x <= to && !goesOn; ++x) {
            const TRun run = m_runs.FindRowRun(x, row);
            if (!run.ink || run.Length() <= 2)
                continue;
            if (run.Length() >= m_minSize && run.Length() <= m_maxSize) {
                from = run.start;
                to = run.end;
            }
            goesOn = run.Length() > m_minSize / 2;
        }
        if (!goesOn)
            break;
    }
    return row - step;
}

// Passes over paper and then over a line that the blob touches. Such a line does not count against the blob.
int CBlobProbe::TrimToBody(int& outerRow, int step) const
{
    const auto isBeforeSeed = [&](int row) { return (m_seed.y - row) * step >= 0; };
    int row = outerRow;
    while (isBeforeSeed(row) && !m_runs.IsInk(m_seed.x, row))
        row += step;
    const bool beganOnInk = row == outerRow;
    for (; isBeforeSeed(row); row += step) {
        const TRun run = m_runs.FindRowRun(m_seed.x, row);
        if (run.ink && run.Length() <= m_maxSize)
            break;
    }
    if (beganOnInk)
        outerRow = row;
    return row;
}

bool CBlobProbe::FindRows()
{
    int outerTop = FindOuterRow(-1, std::max(0, m_area.top - m_area.Height()));
    int outerBottom = FindOuterRow(1, std::min(m_runs.Height(), m_area.bottom + m_area.Height()) - 1);
    m_top = TrimToBody(outerTop, 1);
    m_bottom = TrimToBody(outerBottom, -1);
    return Height() >= m_minSize && Height() + Height() / 4 >= outerBottom - outerTop + 1;
}

bool CBlobProbe::TraceRows()
{
    int left = m_seed.x;
    int right = m_seed.x;
    int wideRows = 0;
    for (int row = m_top; row <= std::max(MiddleRow(), m_bottom - 1); ++row) {
        const TRun run = m_runs.FindRowRun(m_seed.x, row);
        if (!run.ink)
            return false;
        if (run.Length() - 1 > m_maxSize) {
            ++wideRows;
        } else {
            const int widening = row <= MiddleRow() ? 1 : -1;
            m_steps.Expect((left - run.start) * widening);
            m_steps.Expect((run.end - 1 - right) * widening);
            left = run.start;
            right = run.end - 1;
        }
        m_leftEdges.push_back(left);
        m_rightEdges.push_back(right);
    }
    m_left = SecondMostExtreme(m_leftEdges, std::less{});
    m_right = SecondMostExtreme(m_rightEdges, std::greater{});
    return 2 * wideRows < Height();
}

bool CBlobProbe::HasBlobProportions(int margin) const
{
    const int width = m_right - m_left + 1;
    const int leftReach = MiddleColumn() - m_leftEdges[MiddleRow() - m_top];
    const int rightReach = m_rightEdges[MiddleRow() - m_top] - MiddleColumn();
    const int waist = leftReach + rightReach + 1;
    return 2 * std::min(width, Height()) > std::max(width, Height()) &&
           2 * std::min(leftReach, rightReach) >= std::max(leftReach, rightReach) && waist / 2 + waist > width &&
           width >= m_minSize && width <= m_maxSize && Height() <= m_maxSize &&
           (margin <= 0 || m_right < m_area.right - margin);
}

bool CBlobProbe::IsRound()
{
    int lastTop = MiddleRow();
    int lastBottom = MiddleRow();
    for (int x = m_left; x <= m_right; ++x) {
        const bool isLeftHalf = x <= MiddleColumn();
        std::optional<int> top;
        std::optional<int> bottom;
        for (size_t i = 0; i < m_leftEdges.size(); ++i) {
            if (isLeftHalf ? m_leftEdges[i] > x : m_rightEdges[i] < x)
                continue;
            const int row = m_top + static_cast<int>(i);
            if (!top && row <= MiddleRow())
                top = row;
            if (row >= MiddleRow())
                bottom = row;
        }
        if (!top && !bottom) {
            m_steps.bad += 2;
            continue;
        }
        const int newTop = top ? *top : *bottom;
        const int newBottom = bottom.value_or(newTop);
        const int widening = isLeftHalf ? 1 : -1;
        m_steps.Expect((lastTop - newTop) * widening);
        m_steps.Expect((newBottom - lastBottom) * widening);
        lastTop = newTop;
        lastBottom = newBottom;
    }
    const double perimeter = 2 * (m_right - m_left + m_bottom - m_top) + 4;
    return m_steps.bad == 0 || (m_steps.bad / perimeter <= kMaxBadShare && m_steps.good / perimeter >= kMinGoodShare &&
                                (m_steps.good - m_steps.bad) / perimeter >= kMinNetShare);
}

std::optional<TConvexBlob> FindBlobInRow(const CRunLengthImage& runs, const TRect& area, int row, int minSize,
                                         int maxSize, int margin)
{
    int lastRunStart = -1;
    for (int x = area.left + minSize - 1; x < area.right - minSize; x += minSize) {
        const TRun run = runs.FindRowRun(x, row);
        const int start = std::max(run.start, area.left);
        if (!run.ink || start == lastRunStart)
            continue;
        lastRunStart = start;
        CBlobProbe probe(runs, area, minSize, maxSize, {start + (std::min(run.end, area.right) - start) / 2, row});
        if (!probe.Trace())
            continue;
        if (probe.HasBlobProportions(margin) && probe.IsRound())
            return probe.Result();
        x = std::max(x, probe.Right());
    }
    return std::nullopt;
}

} // namespace

std::optional<TConvexBlob> FindConvexBlob(const CRunLengthImage& runs, const TRect& area, int minSize, int maxSize,
                                          int margin)
{
    minSize = std::max(minSize, 1);
    for (int y = area.top; y < area.bottom; ++y) {
        const int start = y;
        while (y < area.bottom && runs.CountRowInk(y, area.left, area.right) >= minSize)
            ++y;
        if (y - start < minSize)
            continue;
        if (const auto blob = FindBlobInRow(runs, area, start + (y - start) / 2, minSize, maxSize, margin))
            return blob;
    }
    return std::nullopt;
}

} // namespace notavio
