// A treble clef is graded on its extent against the staff, how its weight is spread, and its three parts: the small
// loop at the top, the long stroke that leans down through it and the round bowl at the bottom.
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

constexpr TFuzzyRule kGTopRules[] = {{1.0, -0.5, -0.25, 0.05, 0.25}, {1.0, -0.4, -0.4, -0.2, 0.05}};
constexpr TFuzzyRule kGRules[] = {
    {},
    {1.0, 0.85, 1.0, 1.5, 1.75},
    {1.0, 1.7, 2.1, 3.0, 3.66},
    {1.0, -0.25, -0.125, 0.1, 0.24},
    {1.0, 0.01, 0.165, 0.27, 0.52},
    {1.0, 0.22, 0.5, 0.8, 0.95},
    {1.25, 0.0, 0.1, 0.33, 0.5},
    {1.5, 0.05, 0.25, 0.8, 1.1},
    {1.5, 0.1, 0.75, 8.0, 8.0},
};

class CGClefScorer {
public:
    CGClefScorer(const TClefScoring& scoring, const TRect& box)
        : m_runs(scoring.runs),
          m_box(box),
          m_w(box.Width()),
          m_h(box.Height()),
          m_extension(box.Height() / 4),
          m_ext{box.left, box.top - box.Height() / 4, box.right, box.bottom + box.Height() / 4}
    {
    }

    double Score(TRect& box, ClefPlace place);

private:
    int Rows() const { return m_ext.Height(); }
    bool IsMarked(int y) const // Page row.
    {
        const int i = y - m_ext.top;
        return i >= 0 && i < Rows() && m_left[i] == kMarked;
    }
    int Ink(int i) const { return m_left[i] + m_right[i]; }
    void MarkLines();
    bool FindExtent();
    void TrimSides();
    double UpperLoop() const;
    double MainStroke() const;
    double LowerBowl() const;

    const CRunLengthImage& m_runs;
    const TRect m_box;
    const int m_w;
    const int m_h;
    const int m_extension;
    const TRect m_ext;
    std::vector<int> m_left;  // Row counts of the left half of the extended box.
    std::vector<int> m_right; // And of its right half.
    int m_top = 0;            // The symbol's rows, on the page; the bottom is exclusive.
    int m_bottom = 0;
    int m_trimLeft = 0;
    int m_trimRight = 0;
};

void CGClefScorer::MarkLines()
{
    const int middle = (m_box.left + m_box.right) / 2;
    m_left = m_runs.RowProjection({m_box.left, m_ext.top, middle, m_ext.bottom}).counts;
    m_right = m_runs.RowProjection({middle, m_ext.top, m_box.right, m_ext.bottom}).counts;
    if (std::ssize(m_left) != Rows() || std::ssize(m_right) != Rows())
        return;
    std::vector<bool> isLine(Rows());
    for (int i = 0; i < Rows(); ++i)
        isLine[i] = m_left[i] + m_right[i] >= (5 * m_w + 3) / 6;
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
        if (start > 0 && !marked[start - 1] && start - 2 != lastAfter)
            marked[start - 1] = true;
        if (i < Rows())
            marked[i] = true;
        lastAfter = i;
    }
    for (int i = 0; i < Rows(); ++i)
        if (marked[i])
            m_left[i] = m_right[i] = kMarked;
}

bool CGClefScorer::FindExtent()
{
    const int givenTop = m_extension;
    const int givenBottom = Rows() - m_extension;
    const int reach = (m_h + 3) / 6;
    int top = 0;
    int lastGood = Rows() / 2;
    for (int i = Rows() / 2; i >= 1; --i) {
        if (Ink(i) == 0 && i + 1 < Rows() && Ink(i + 1) == 0 && i != Rows() / 2) {
            top = i;
            break;
        }
        if (m_left[i] != kMarked) {
            lastGood = i;
        } else if (i < givenTop && lastGood - i >= reach) {
            top = lastGood;
            break;
        }
    }
    int bottom = Rows();
    lastGood = Rows() / 2;
    for (int i = Rows() / 2; i < Rows() - 1; ++i) {
        if (Ink(i) == 0 && i > 0 && Ink(i - 1) == 0 && i != Rows() / 2) {
            bottom = i;
            break;
        }
        if (m_left[i] != kMarked) {
            lastGood = i;
        } else if (i >= givenBottom && i - lastGood >= reach) {
            bottom = lastGood + 1;
            break;
        }
    }
    m_top = m_ext.top + top;
    m_bottom = m_ext.top + bottom;
    return m_bottom - m_top >= m_h / 4 && m_w >= m_h / 4 && m_w <= 2 * m_h;
}

// Takes off a barline or a brace that the box caught at either side.
void CGClefScorer::TrimSides()
{
    const int mid = (m_top + m_bottom) / 2;
    const TProfile upper = m_runs.ColumnProjection({m_box.left, m_top, m_box.right, mid});
    const TProfile lower = m_runs.ColumnProjection({m_box.left, mid + 1, m_box.right, m_bottom});
    const int thr = 7 * (m_bottom - m_top) / 8 + 1;
    const int half = (thr + 1) / 2;
    m_trimLeft = m_box.left;
    m_trimRight = m_box.right;
    for (int k = 0; k <= (m_w + 3) / 6; ++k) {
        const int u = upper[k];
        const int l = lower[k];
        if (u + l >= thr || l > half || u > half)
            m_trimLeft = m_box.left + k + 2;
        const int c = m_w - 1 - k;
        if (upper[c] + lower[c] >= thr || upper[c] >= (15 * half + 8) / 16 || lower[c] > half)
            m_trimRight = m_box.left + m_w - 3 - k;
    }
    const TProfile rows = m_runs.RowProjection({m_trimLeft, m_top, m_trimRight, m_bottom});
    const int middle = (m_bottom - m_top) / 2;
    int top = 0;
    while (top < middle && rows[top] == 0)
        ++top;
    int bottom = m_bottom - m_top;
    while (bottom > middle && rows[bottom - 1] == 0)
        --bottom;
    m_bottom = m_top + bottom;
    m_top += top;
}

// The loop at the top: a small hole in the right half, which can be followed down for a while.
double CGClefScorer::UpperLoop() const
{
    const int s = m_bottom - m_top;
    const int right = m_trimRight;
    const int wt = m_trimRight - m_trimLeft;
    struct THole {
        int row = 0;
        int centre = 0;
    };
    std::optional<THole> hole;
    bool lastWasEmpty = false;
    for (int y = m_top; y < m_bottom && !hole; ++y) {
        if (IsMarked(y))
            continue;
        TRun run = m_runs.FindRowRun(m_box.left + 1, y);
        if (!run.ink && run.end >= right) {
            lastWasEmpty = true;
            continue;
        }
        int count = 0;
        std::optional<int> centre;
        bool isFourth = false;
        while (count < 6 && run.Length() > 0 && run.end < right) {
            ++count;
            if (!run.ink && (count == 3 || count == 4)) {
                if (run.Length() <= (wt + 2) / 3) {
                    centre = (run.start + run.end) / 2;
                    isFourth = count == 4;
                } else {
                    count -= 2;
                }
            }
            run = m_runs.FindRowRun(run.end, y);
        }
        if (!lastWasEmpty && centre && count >= (isFourth ? 5 : 4))
            hole = THole{y, *centre};
        lastWasEmpty = false;
    }
    if (!hole || hole->centre <= (m_trimLeft + m_trimRight) / 2 || hole->row - m_top > (s + 2) / 4)
        return s > 0 ? 1.0 / s : Unmeasured(kGRules[6]);

    int good = 1;
    int misses = 0;
    int missRun = 0;
    int centre = hole->centre;
    for (int y = hole->row + 1; y < m_bottom && missRun < 3; ++y) {
        if (IsMarked(y))
            continue;
        const TRun run = m_runs.FindRowRun(centre, y);
        if (!run.ink && run.start > m_box.left && run.end < m_box.right) {
            ++good;
            centre = (run.start + run.end) / 2;
            missRun = 0;
            continue;
        }
        if (run.ink && IsMarked(y - 1) && run.start >= centre - 2) {
            const TRun before = RunBefore(m_runs, run, y);
            if (before.start > m_box.left)
                centre = (before.start + before.end) / 2;
        }
        ++misses;
        ++missRun;
    }
    return s > 0 ? static_cast<double>(good - (misses - 3)) / s : Unmeasured(kGRules[6]);
}

// The long stroke that runs down through the clef, leaning to the left on its way.
double CGClefScorer::MainStroke() const
{
    const int s = m_bottom - m_top;
    const int left = m_trimLeft;
    const int right = m_trimRight;
    const int wt = right - left;
    if (wt <= 0)
        return Unmeasured(kGRules[7]);
    const int first = std::max(m_box.top + m_h / 8 - 1, m_top + (s + 3) / 6 + 1);
    const int end = m_top + 2 * s / 3;
    std::optional<int> column;
    int good = 0;
    int bad = 0;
    int lastUnmarked = first;
    for (int y = first; y < end; ++y) {
        if (IsMarked(y)) {
            if (column && (y - m_ext.top) % 2 == 0)
                --*column;
            continue;
        }
        if (!column) {
            TRun edge = m_runs.FindRowRun(right - 1, y);
            if (edge.ink)
                edge = m_runs.FindRowRun(right + 1, y);
            const TRun stroke = RunBefore(m_runs, edge, y);
            if (!stroke.ink || stroke.start <= left || stroke.end < (left + right) / 2) {
                ++bad;
                lastUnmarked = y;
                continue;
            }
            column = (stroke.start + stroke.end) / 2;
            if (stroke.start > right - wt / 6) {
                TRun run = stroke;
                std::vector<TRun> further;
                for (int i = 0; i < 4; ++i) {
                    run = RunBefore(m_runs, run, y);
                    further.push_back(run);
                }
                if (further[3].ink && further[3].start >= left + wt / 4)
                    column = (further[1].start + further[1].end) / 2;
            }
            if (*column < left + (wt + 2) / 4)
                return 1.0 / wt;
            lastUnmarked = y;
            continue;
        }
        const TRun run = m_runs.FindRowRun(*column, y);
        if (run.ink) {
            if (run.start >= left && run.end <= right) {
                const int centre = (run.start + run.end) / 2;
                if (run.Length() > (wt + 1) / 2 + 2)
                    ++bad;
                else if (centre < *column)
                    ++good;
                else if (centre > *column)
                    ++bad;
                if (run.Length() <= (wt + 1) / 2 + 2)
                    column = centre;
            }
        } else {
            ++bad;
            const TRun before = RunBefore(m_runs, run, y);
            if (before.ink && *column - before.end <= y - lastUnmarked + 1)
                column = (before.start + before.end) / 2;
        }
        lastUnmarked = y;
    }
    if (bad <= 1 && good >= std::max(7, wt / 7))
        good += (wt + 10) / 20;
    return static_cast<double>(good - bad) / wt;
}

// The round bowl at the bottom, whose two sides are followed down and held against a ring.
double CGClefScorer::LowerBowl() const
{
    const int left = m_trimLeft;
    const int right = m_trimRight;
    const int wt = right - left;
    if (wt <= 4)
        return Unmeasured(kGRules[8]);
    const int s = m_bottom - m_top;
    const int first = (m_box.top + m_box.bottom) / 2;
    struct TSides {
        int left = -1;
        int right = -1;
    };
    std::vector<TSides> sides;
    for (int y = first; y < m_bottom; ++y) {
        if (IsMarked(y)) {
            sides.push_back({});
            continue;
        }
        const TRun atLeft = m_runs.FindRowRun(left, y);
        const TRun atRight = m_runs.FindRowRun(right - 1, y);
        sides.push_back({atLeft.ink ? left : atLeft.end, atRight.ink ? right - 1 : atRight.start - 1});
    }
    if (sides.empty())
        return Unmeasured(kGRules[8]);
    int best = -1;
    int bestWidth = -1;
    std::optional<int> tieStart;
    for (int i = 0; i < std::ssize(sides); ++i) {
        if (sides[i].left < 0)
            continue;
        const int width = sides[i].right - sides[i].left;
        const bool steady = i + 1 == std::ssize(sides) || i == 0 || sides[i - 1].left < 0 ||
                            std::abs(sides[i].right - sides[i - 1].right) < wt / 8;
        if (width > bestWidth && steady) {
            best = i;
            bestWidth = width;
            tieStart.reset();
        } else if (width == bestWidth && best >= 0) {
            if (!tieStart)
                tieStart = best;
            best = i;
        }
    }
    if (best < 0)
        return Unmeasured(kGRules[8]);
    int c = tieStart ? (*tieStart + best + 1) / 2 : best;
    for (int d = 0; d < std::ssize(sides) && sides[c].left < 0; ++d) {
        if (c + d < std::ssize(sides) && sides[c + d].left >= 0)
            c += d;
        else if (c - d >= 0 && sides[c - d].left >= 0)
            c -= d;
    }
    const int row = first + c;
    const int l = sides[c].left;
    const int r = sides[c].right;
    const auto clippedCentre = [&](int x) {
        const TRun run = m_runs.FindRowRun(x, row);
        return (std::max(run.start, left) + std::min(run.end, right)) / 2;
    };
    const int cl = clippedCentre(l);
    const int cr = clippedCentre(r);
    const int tol = (wt + 2) / 4;
    const int leftStroke = cl - l;
    const int rightStroke = r - cr;
    const int wider = std::max(leftStroke, rightStroke);
    const int thinner = std::min(leftStroke, rightStroke);
    if (r - l < (3 * wt + 2) / 4 || std::abs(leftStroke - rightStroke) >= tol || (thinner > 0 && wider > 6 * thinner) ||
        row >= m_bottom - s / 4)
        return Unmeasured(kGRules[8]);

    const int cx = (l + r) / 2;
    const int outer = (r - l + 1) / 2;
    const int inner = outer - rightStroke - leftStroke;
    struct TPoint3 {
        int row, first, end;
    };
    std::vector<TPoint3> leftList;
    std::vector<TPoint3> rightList;
    int bad = 0;
    int leftCentre = cl;
    int rightCentre = cr;
    bool joined = false;
    int blankRows = 0;
    int traced = 0;
    const int middle = (left + right) / 2;
    for (int y = row; y <= row + outer && y < m_bottom && y < m_box.bottom + m_extension; ++y) {
        if (IsMarked(y))
            continue;
        ++traced;
        if (!joined) {
            TRun a = m_runs.FindRowRun(leftCentre, y);
            if (!a.ink && a.end < middle)
                a = m_runs.FindRowRun(a.end, y);
            TRun b = m_runs.FindRowRun(rightCentre, y);
            if (!b.ink && b.start > middle)
                b = RunBefore(m_runs, b, y);
            const bool foundA = a.ink;
            const bool foundB = b.ink;
            if (!foundA && !foundB) {
                break;
            }
            if (foundA) {
                leftList.push_back({y, std::max(a.start, left), std::min(a.end, right)});
                leftCentre = (leftList.back().first + leftList.back().end) / 2;
            } else {
                ++bad;
            }
            if (foundB) {
                rightList.push_back({y, std::max(b.start, left), std::min(b.end, right)});
                rightCentre = (rightList.back().first + rightList.back().end) / 2;
            } else {
                ++bad;
            }
            if (foundA && foundB && std::abs(a.Length() - b.Length()) > tol)
                ++bad;
            if (leftCentre >= rightCentre || (foundA && foundB && a.start == b.start))
                joined = true;
        } else {
            const int centre = (leftCentre + rightCentre) / 2;
            const TRun run = m_runs.FindRowRun(centre, y);
            if (!run.ink) {
                if (++blankRows == 2)
                    break;
                ++bad;
                continue;
            }
            leftList.push_back({y, std::max(run.start, left), -1});
            rightList.push_back({y, -1, std::min(run.end, right)});
        }
    }
    if (4 * static_cast<int>(std::max(leftList.size(), rightList.size())) <= traced)
        return Unmeasured(kGRules[8]);

    int good = 0;
    const long tol2 = static_cast<long>(tol) * tol;
    const auto distance = [&](int column, int y) {
        return static_cast<long>(column - cx) * (column - cx) + static_cast<long>(y - row) * (y - row);
    };
    const auto testOuter = [&](int column, int y) {
        const long d = std::labs(distance(column, y) - static_cast<long>(outer) * outer);
        good += d <= tol2;
        bad += d >= 3 * tol2 / 2;
    };
    const auto testInner = [&](int column, int y) {
        if (column < 0)
            return;
        const long d = distance(column, y);
        const long ring = static_cast<long>(inner) * inner;
        const long off = std::labs(d - ring);
        if (off <= tol2)
            ++good;
        else if (d > ring)
            good += off <= 3 * tol2 / 2, bad += off >= 5 * tol2 / 2;
        else
            ++bad;
    };
    for (size_t i = 0; i < leftList.size(); ++i) {
        testOuter(leftList[i].first, leftList[i].row);
        testInner(leftList[i].end, leftList[i].row);
        if (i > 0) {
            for (const auto& [now, was] : {std::pair{leftList[i].first, leftList[i - 1].first},
                                           std::pair{leftList[i].end, leftList[i - 1].end}}) {
                good += now > was;
                bad += now < was;
            }
        }
    }
    for (size_t i = 0; i < rightList.size(); ++i) {
        testOuter(rightList[i].end, rightList[i].row);
        testInner(rightList[i].first, rightList[i].row);
        if (i > 0) {
            for (const auto& [now, was] : {std::pair{rightList[i].first, rightList[i - 1].first},
                                           std::pair{rightList[i].end, rightList[i - 1].end}}) {
                good += now < was;
                bad += now > was;
            }
        }
    }
    return static_cast<double>(good - bad) / (wt / 2);
}

double CGClefScorer::Score(TRect& box, ClefPlace place)
{
    if (m_h < 8 || m_w < 1)
        return 0;
    MarkLines();
    if (std::ssize(m_left) != Rows() || std::ssize(m_right) != Rows() || !FindExtent())
        return 0;
    TrimSides();
    const int wt = m_trimRight - m_trimLeft;
    const int s = m_bottom - m_top;
    const TFuzzyRule& topRule = kGTopRules[place == ClefPlace::Opening ? 1 : 0];
    std::array<TFuzzyRule, std::size(kGRules)> rules;
    std::ranges::copy(kGRules, rules.begin());
    rules[0] = topRule;
    std::array<double, std::size(kGRules)> values{};
    values[0] = static_cast<double>(m_top - m_box.top) / m_h;
    values[1] = static_cast<double>(s) / m_h;
    values[2] = wt < 1 ? Unmeasured(rules[2]) : static_cast<double>(s) / wt;

    std::array<int, 4> bandLeft{};
    std::array<int, 4> bandRight{};
    for (int k = 0; k < 4; ++k) {
        long sumLeft = 0;
        long sumRight = 0;
        int n = 0;
        for (int y = m_box.top + k * m_h / 4; y < m_box.top + k * m_h / 4 + m_h / 4; ++y) {
            const int i = y - m_ext.top;
            if (y < m_top || y >= m_bottom || i < 0 || i >= Rows() || m_left[i] == kMarked)
                continue;
            sumLeft += m_left[i];
            sumRight += m_right[i];
            ++n;
        }
        bandLeft[k] = n > 0 ? static_cast<int>((sumLeft + n / 2) / n) : 0;
        bandRight[k] = n > 0 ? static_cast<int>((sumRight + n / 2) / n) : 0;
    }
    if (wt < 1) {
        values[3] = Unmeasured(rules[3]);
        values[4] = Unmeasured(rules[4]);
        values[5] = Unmeasured(rules[5]);
    } else {
        const int sumLeft = bandLeft[0] + bandLeft[1] + bandLeft[2] + bandLeft[3];
        const int sumRight = bandRight[0] + bandRight[1] + bandRight[2] + bandRight[3];
        values[3] = static_cast<double>((sumLeft + 2) / 4 - (sumRight + 2) / 4) / wt;
        values[4] = static_cast<double>(bandLeft[0] + bandRight[0]) / wt;
        values[5] = static_cast<double>(bandLeft[2] + bandRight[2]) / wt;
    }
    values[6] = s <= 0 ? Unmeasured(rules[6]) : UpperLoop();
    values[7] = MainStroke();
    values[8] = LowerBowl();
    box = {m_trimLeft, m_top, m_trimRight, m_bottom};
    return FuzzyScore(rules, values);
}

} // namespace

double ScoreGClef(const TClefScoring& scoring, TRect& box, ClefPlace place)
{
    return CGClefScorer(scoring, box).Score(box, place);
}

} // namespace notavio
