#include "recognition/marks/measure_repeat_test.h"

#include "recognition/page/run_length_image.h"

#include <cmath>
#include <tuple>

namespace notavio {
namespace {

constexpr double kAccept = 0.62;
constexpr double kStrong = 0.81;
constexpr int kInk = 0;
constexpr int kPaper = 1;

} // namespace

bool CMeasureRepeatTest::Test(int staff, TRect& box, bool& weak)
{
    m_staff = staff;
    m_left = box.left;
    m_top = box.top;
    m_right = box.right - 1;
    m_bottom = box.bottom - 1;
    if (!IsBetweenLines() || !FindExtent())
        return false;
    const double score = Score();
    if (score < kAccept)
        return false;
    weak = score < kStrong;
    box = {m_left, m_top, m_right + 1, m_bottom + 1};
    return true;
}

bool CMeasureRepeatTest::IsBetweenLines()
{
    if (m_staff < 0 || m_staff >= kMaxStaves || m_staff >= static_cast<int>(m_staves.size()) ||
        m_staves[m_staff].LineCount() != 5)
        return false;
    const TStaffSample lines = m_staves[m_staff].GetLinesAt(m_left);
    m_l2 = lines.rows[1];
    m_l3 = lines.rows[2];
    m_l4 = lines.rows[3];
    const int d = static_cast<int>((m_l4 - m_l2) * 0.15);
    return m_top >= m_l2 - d && m_bottom <= m_l4 + d;
}

int CMeasureRepeatTest::ColumnCount(int x) const
{
    return m_runs.CountColumnInk(x, m_top, m_bottom);
}

bool CMeasureRepeatTest::FindExtent()
{
    const int n = m_l4 - m_l2;
    if (n < 1 || m_right < m_left)
        return false;
    const int q = n / 2;
    const int h = q / 2;
    const TProfile rows = m_runs.RowProjection({m_left, m_l2, m_right + 1, m_l4});
    const int t = static_cast<int>((m_right - m_left) * 0.9);
    for (int i = 0; i < n; ++i) {
        if (rows[i] < t) {
            m_top = m_l2 + i;
            if (m_top > m_l2 + h)
                return false;
            break;
        }
    }
    for (int i = n - 1; i >= m_top - m_l2 + 1; --i) {
        if (rows[i] < t) {
            m_bottom = m_l2 + i;
            if (m_bottom < m_l4 - h)
                return false;
            break;
        }
    }

    // The sign's sides: columns go on while their counts stay the same, within one on the left.
    const int budget = static_cast<int>(0.5 * q);
    int reference = ColumnCount(m_left);
    int left = m_left;
    for (int x = m_left - 1, remaining = budget; x >= 0 && remaining >= 1; --x) {
        const int count = ColumnCount(x);
        if (count < reference - 1 || count > reference + 1) {
            left = x + 1;
            reference = count;
            remaining = budget;
        } else {
            --remaining;
        }
    }
    int right = m_right;
    for (int x = m_right + 1, remaining = budget; x < m_runs.Width() && remaining >= 1; ++x) {
        const int count = ColumnCount(x);
        if (count != reference) {
            right = x - 1;
            reference = count;
            remaining = budget;
        } else {
            --remaining;
        }
    }
    m_left = left;
    m_right = right;
    return m_right - m_left > 0.75 * q && m_bottom - m_top > q && m_top < m_l2 + h && m_bottom > m_l4 - h;
}

// The kind of the first run of at least the merge gap at or after x, with shorter runs of the other kind bridged.
int CMeasureRepeatTest::NextLongRun(int& x, int& end, int row) const
{
    const int width = m_runs.Width();
    TRun run = m_runs.FindRowRun(x, row);
    x = run.start;
    end = run.end;
    while (end - x < m_mergeGap) {
        x = end;
        if (x >= width) {
            end = width;
            return run.ink ? kInk : kPaper;
        }
        run = m_runs.FindRowRun(x, row);
        x = run.start;
        end = run.end;
    }
    const int kind = run.ink ? kInk : kPaper;
    while (end < width) {
        const TRun other = m_runs.FindRowRun(end, row);
        if (other.Length() >= m_mergeGap)
            return kind;
        if (other.end >= width) {
            end = width;
            return -1;
        }
        const TRun same = m_runs.FindRowRun(other.end, row);
        if ((same.ink ? kInk : kPaper) != kind)
            return -1;
        end = same.end;
    }
    return kind;
}

int CMeasureRepeatTest::CountLongInkRuns(int row, TRunPair& runs) const
{
    int x = m_left;
    int end = 0;
    int k = NextLongRun(x, end, row);
    if (k == kInk && x >= m_right)
        return 0;
    if (k == kPaper) {
        if (end >= m_right)
            return 0;
        x = end;
        if (NextLongRun(x, end, row) != kInk || x > m_right)
            return 0;
    }
    if (k == -1)
        return 0;
    runs.firstStart = runs.lastStart = x;
    runs.firstEnd = runs.lastEnd = end;
    if (end >= m_right)
        return 1;
    int count = 1;
    for (int p = end, e = 0; p < m_right; p = e) {
        k = NextLongRun(p, e, row);
        if (k == kInk) {
            if (p >= m_right)
                break;
            runs.lastStart = p;
            runs.lastEnd = e;
            ++count;
        } else if (k == -1) {
            break;
        }
        if (e >= m_right)
            break;
    }
    return count;
}

double CMeasureRepeatTest::ScoreShiftingRun(int k, int a, int b, int s, int e) const
{
    if (k == 0)
        return 0;
    const int m = (s + e) / 2;
    double score = a < m && m < b ? 0.5 : 0;
    score += s < a ? 0.25 : s == a ? 0.125 : 0;
    score += e < b ? 0.25 : e == b ? 0.125 : 0;
    return score;
}

double CMeasureRepeatTest::ScoreSwellingRun(int k, int a, int b, int s, int e, int& sigma) const
{
    const int limit = m_stateLimit;
    if (k == 0)
        return sigma <= -limit ? 1.0 : 0.0;
    const int m = (s + e) / 2;
    double score = (k == 2 ? 0.25 : 0) + (a < m && m < b ? 0.25 : 0);
    if (sigma >= limit && (s > a || e < b))
        sigma = -1;
    const double wPlus = sigma < limit ? 0.125 : 0.25;
    const double wMinus = sigma > -limit ? 0.125 : 0.25;
    const auto grow = [&] { sigma += sigma > 0 ? 1 : -1; };
    const int sa = s < a ? -1 : s == a ? 0 : 1;
    const int eb = e < b ? -1 : e == b ? 0 : 1;
    if (sigma > 0) {
        if (sa < 0) {
            score += eb < 0 ? 0.25 : eb == 0 ? 0.25 + wPlus : 0.5;
            if (eb < 0)
                sigma = -1;
            else
                grow();
        } else if (sa == 0) {
            score += eb < 0 ? wPlus : eb == 0 ? 2 * wPlus : wPlus + 0.25;
            if (eb < 0)
                sigma = -1;
            else if (eb > 0)
                grow();
        } else {
            score += eb < 0 ? 0 : eb == 0 ? 0.125 : 0.25;
            sigma = -1;
        }
    } else if (sa > 0) {
        score += eb > 0 ? 0.25 : eb < 0 ? 0.5 : 0.25 + wMinus;
        if (eb <= 0)
            grow();
    } else if (sa < 0) {
        score += eb < 0 ? 0.25 : eb == 0 ? wMinus : 0;
    } else {
        score += eb < 0 ? wMinus + 0.25 : eb == 0 ? 2 * wMinus : wMinus;
        if (eb < 0)
            grow();
    }
    return score;
}

void CMeasureRepeatTest::UpdateRowState(THalfState& state, int k, int s, int e) const
{
    const bool across = k == 1 && s <= m_left && e >= m_right;
    if (state.leading) {
        if (k >= 3 || across)
            return;
        state.leading = false;
        state.twoRun = k > 1;
        state.tracking = true;
    } else if (!state.closed) {
        if (across && state.seenTwoRun) {
            state.twoRun = false;
            state.tracking = false;
            state.closed = true;
        } else {
            state.twoRun = k > 1;
        }
    }
}

double CMeasureRepeatTest::ScoreHalf(int fromRow, int toRow, bool upper, int& rows)
{
    THalfState state;
    for (int y = fromRow; y <= toRow; ++y) {
        TRunPair runs;
        const int k = CountLongInkRuns(y, runs);
        double score = 0;
        if (state.leading) {
            score = k == 0 ? 0 : k <= 2 ? 1 : 0.25;
        } else if (state.closed) {
            if (k >= 2)
                score = 0.25;
            else if (k == 1 && runs.firstStart <= m_left)
                score = runs.firstEnd >= m_right ? 1 : 0.25;
            else if (k == 1)
                score = runs.firstEnd < m_right ? 0 : 0.25;
        } else {
            const double w = state.twoRun ? 0.5 : 1;
            if (upper) {
                score = w * ScoreShiftingRun(k, state.a1, state.b1, runs.lastStart, runs.lastEnd);
                if (state.twoRun)
                    score += 0.5 * ScoreSwellingRun(k, state.a2, state.b2, runs.firstStart, runs.firstEnd, state.sigma);
            } else {
                score = w * ScoreShiftingRun(k, state.a1, state.b1, runs.firstStart, runs.firstEnd);
                if (state.twoRun)
                    score += w * ScoreSwellingRun(k, state.a2, state.b2, runs.lastStart, runs.lastEnd, state.sigma);
            }
        }
        state.sum += score;
        UpdateRowState(state, k, runs.firstStart, runs.firstEnd);
        if (upper) {
            if (state.twoRun && k >= 1)
                std::tie(state.a2, state.b2) = std::pair(runs.firstStart, runs.firstEnd);
            if (state.tracking && k >= 1)
                std::tie(state.a1, state.b1) = std::pair(runs.lastStart, runs.lastEnd);
        } else {
            if (state.tracking && k >= 1)
                std::tie(state.a1, state.b1) = std::pair(runs.firstStart, runs.firstEnd);
            if (state.twoRun && k >= 2)
                std::tie(state.a2, state.b2) = std::pair(runs.lastStart, runs.lastEnd);
        }
        if (state.twoRun) {
            ++state.twoRunRows;
            state.seenTwoRun = true;
        }
        ++rows;
    }
    const bool whole = state.closed && state.twoRunRows >= m_rowMinimum;
    return whole ? state.sum : state.sum / 2;
}

double CMeasureRepeatTest::Score()
{
    const double s = (m_l4 - m_l2) * 0.5;
    m_mergeGap = std::max(2, static_cast<int>(0.1 * s));
    m_stateLimit = std::max(2, static_cast<int>(s * 0.14285714285714285));
    m_rowMinimum = std::max(3, static_cast<int>(0.2 * s));
    int rows = 0;
    const double upper = ScoreHalf(m_l2 + 1, m_l3, true, rows);
    const double lower = ScoreHalf(m_l3 + 1, m_l4, false, rows);
    return rows > 0 ? (upper + lower) / rows : 0;
}

} // namespace notavio
