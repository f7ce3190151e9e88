// An alto or tenor clef is graded on its extent, the bar at its left and the two lobes at its right.
#include "recognition/signatures/clef_scores.h"

#include "recognition/signatures/clef_score_tools.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace notavio {
namespace {

using namespace clef_scoring;

constexpr TFuzzyRule kCRules[] = {
    {1.0, -0.625, -0.375, 0.375, 0.625}, {1.0, 0.6, 0.75, 1.2, 1.4}, {1.0, 1.0, 1.5, 2.0, 2.5},
    {1.5, 0.8, 0.93, 1.0, 1.0},          {1.5, 0.2, 0.4, 0.8, 1.0},  {1.25, 0.0, 0.2, 1.0, 1.0},
    {1.25, 0.0, 0.3, 1.0, 1.0},          {1.25, 0.0, 0.2, 1.0, 1.0}, {1.25, 0.0, 0.3, 1.0, 1.0},
    {1.0, 0.25, 0.45, 0.7, 0.9},
};

class CCClefScorer {
public:
    CCClefScorer(const TClefScoring& scoring, const TRect& box)
        : m_runs(scoring.runs),
          m_box(box),
          m_w(box.Width()),
          m_h(box.Height()),
          m_ext{box.left, box.top - box.Height() / 3, box.right, box.bottom + box.Height() / 3}
    {
    }

    double Score(TRect& box);

private:
    int Rows() const { return m_ext.Height(); }
    bool IsMarked(int y) const
    {
        const int i = y - m_ext.top;
        return i >= 0 && i < Rows() && m_rows[i] == kMarked;
    }
    bool FindExtent();
    std::pair<double, double> Lobe(int first, int end) const;

    const CRunLengthImage& m_runs;
    const TRect m_box;
    const int m_w;
    const int m_h;
    const TRect m_ext;
    std::vector<int> m_rows;
    int m_top = 0;
    int m_bottom = 0;
};

bool CCClefScorer::FindExtent()
{
    m_rows = m_runs.RowProjection(m_ext).counts;
    if (std::ssize(m_rows) != Rows())
        return false;
    std::vector<bool> isLine(Rows());
    for (int i = 0; i < Rows(); ++i)
        isLine[i] = m_rows[i] >= (7 * m_w + 4) / 8 + 1;
    std::vector<bool> marked = isLine;
    int lastAfter = -10;
    for (int i = 0; i < Rows();) {
        if (!isLine[i]) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < Rows() && isLine[i])
            ++i;
        if (start > 0 && m_rows[start - 1] > 0 && start - 2 != lastAfter)
            marked[start - 1] = true;
        if (i < Rows())
            marked[i] = true;
        lastAfter = i;
    }
    for (int i = 0; i < Rows(); ++i)
        if (marked[i])
            m_rows[i] = kMarked;

    const int givenTop = m_h / 3;
    const int givenBottom = Rows() - m_h / 3;
    const int reach = (m_h + 4) / 8;
    const int middle = Rows() / 2;
    int lastGood = middle;
    int stop = -1;
    bool emptyStop = false;
    for (int i = middle; i >= 0; --i) {
        if (m_rows[i] == 0) {
            stop = i;
            emptyStop = true;
            break;
        }
        if (m_rows[i] == kMarked && i < givenTop && lastGood - i > reach) {
            stop = i;
            break;
        }
        if (m_rows[i] != kMarked)
            lastGood = i;
    }
    int top = stop < lastGood - 1 ? lastGood : stop;
    if (top == stop && (emptyStop || stop < 0))
        ++top;
    lastGood = middle;
    stop = Rows();
    for (int i = middle; i < Rows(); ++i) {
        if (m_rows[i] == 0) {
            stop = i;
            break;
        }
        if (m_rows[i] == kMarked && i >= givenBottom && i - lastGood > reach) {
            stop = i;
            break;
        }
        if (m_rows[i] != kMarked)
            lastGood = i;
    }
    const int bottom = stop > lastGood + 1 ? lastGood + 1 : stop;
    m_top = m_ext.top + top;
    m_bottom = m_ext.top + bottom;
    const int s = m_bottom - m_top;
    if (m_h < 1 || m_w < 1)
        return false;
    return !(static_cast<double>(s) / m_h < 0.575 || (static_cast<double>(s) / m_w >= 2.75 && m_w <= m_h / 2));
}

// The two values of one lobe: how its inner and its outer edge curve.
std::pair<double, double> CCClefScorer::Lobe(int first, int end) const
{
    const int s = m_bottom - m_top;
    const double none = -1;
    if (s < 2 || end <= first)
        return {none, none};
    const int left = m_box.left;
    const int right = m_box.right;
    const int minStroke = (m_w + 8) / 16;
    const int cr = (first + end) / 2;
    std::optional<std::pair<int, TRun>> found;
    for (int d = 0; cr - d >= first && cr + d < end && !found; ++d) {
        for (const int y : {cr - d, cr + d}) {
            if (IsMarked(y) || found || (d == 0 && y != cr))
                continue;
            TRun run = m_runs.FindRowRun(right + 2, y);
            if (!run.ink)
                run = m_runs.FindRowRun(std::max(run.start - 1, 0), y);
            else if (run.Length() < minStroke)
                run = RunBefore(m_runs, RunBefore(m_runs, run, y), y);
            if (run.ink && run.start > (left + right + 1) / 2 && run.end < right + m_w / 4 && run.Length() >= minStroke)
                found = std::pair{y, run};
            if (d == 0)
                break;
        }
    }
    if (!found)
        return {none, none};

    int innerLeft = 0;
    int innerRight = 0;
    int outerLeft = 0;
    int outerRight = 0;
    int paper = 0;
    int merge = 0;
    std::array<int, 2> endRows{};
    for (const int step : {-1, 1}) {
        TRun previous = found->second;
        previous.start = std::max(previous.start, right - m_w / 3);
        previous.end = std::min(previous.end, right + 2);
        int y = found->first;
        for (y += step; y >= first && y < end; y += step) {
            if (IsMarked(y))
                continue;
            TRun run = m_runs.FindRowRun((previous.start + previous.end + 1) / 2, y);
            if (!run.ink) {
                ++paper;
                ++merge;
                run = RunBefore(m_runs, run, y);
                if (run.start < right - m_w / 3)
                    break;
            }
            const TRun hole = RunBefore(m_runs, run, y);
            if (hole.Length() < (m_w + 4) / 8) {
                if (RunBefore(m_runs, hole, y).Length() >= 3)
                    ++merge;
            } else if (hole.start < left + m_w / 4) {
                ++merge;
            }
            run.start = std::max(run.start, right - m_w / 3);
            run.end = std::min(run.end, right + 2);
            innerLeft += run.start < previous.start;
            innerRight += run.start > previous.start;
            outerLeft += run.end < previous.end;
            outerRight += run.end > previous.end;
            previous = run;
        }
        endRows[step < 0 ? 0 : 1] = y;
    }
    --paper;
    --merge;
    if (innerLeft > innerRight && outerLeft > outerRight) {
        innerLeft += (endRows[1] - endRows[0] + 3) / 6;
        outerLeft += (endRows[1] - endRows[0] + 3) / 6;
    }
    return {(innerLeft - merge - innerRight) / (0.5 * s), (outerLeft - paper - outerRight) / (0.5 * s)};
}

double CCClefScorer::Score(TRect& box)
{
    if (m_h < 8 || !FindExtent())
        return 0;
    const int s = m_bottom - m_top;
    std::array<double, std::size(kCRules)> values{};
    values[0] = static_cast<double>(m_top - m_box.top) / m_h;
    values[1] = static_cast<double>(s) / m_h;
    values[2] = static_cast<double>(s) / m_w;

    const int middleRow = (m_top + m_bottom + 1) / 2;
    const int lead = (m_w + 3) / 6;
    int longest = 0;
    int widestBar = 0;
    std::optional<int> barStart;
    for (int i = 0; i <= m_w / 3; ++i) {
        const TRun run = m_runs.FindColumnRun(m_box.left + i, middleRow);
        const int length = run.ink ? std::min(run.end, m_bottom) - std::max(run.start, m_top) : 0;
        if (i < lead)
            longest = std::max(longest, length);
        const bool isBar = length > (3 * s + 2) / 4;
        if (isBar && !barStart) {
            if (i >= lead)
                break;
            barStart = i;
        } else if (!isBar && barStart) {
            widestBar = std::max(widestBar, i - *barStart - 1);
            barStart.reset();
        }
    }
    values[3] = m_h <= 1 ? Unmeasured(kCRules[3]) : static_cast<double>(longest) / s;
    const int least = std::min(m_h, s);
    values[4] = least < 4 ? Unmeasured(kCRules[4]) : widestBar / (0.25 * least);

    const int mid = m_top + s / 2;
    const auto [upperInner, upperOuter] = Lobe(m_top, mid);
    const auto [lowerInner, lowerOuter] = Lobe(mid, m_bottom);
    values[5] = upperInner;
    values[6] = upperOuter;
    values[7] = lowerInner;
    values[8] = lowerOuter;
    const TRect middle{m_box.left + m_w / 3, m_top, m_box.right - m_w / 3, m_bottom};
    if (middle.Width() < 1) {
        values[9] = Unmeasured(kCRules[9]);
    } else {
        const TProfile rows = m_runs.RowProjection(middle);
        values[9] = static_cast<double>(rows.mean) / middle.Width();
    }
    box = {m_box.left, m_top, m_box.right, m_bottom};
    return FuzzyScore(kCRules, values);
}

} // namespace

double ScoreCClef(const TClefScoring& scoring, TRect& box)
{
    return CCClefScorer(scoring, box).Score(box);
}

} // namespace notavio
