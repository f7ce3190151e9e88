// A digit is told by a fixed series of tests on the ink counts of its rows and columns, of its halves and quarters,
// and by following the paper in its loops, the slant of a 4 and the left edge of the stroke of a 2.
#include "recognition/signatures/time_digits.h"

#include "recognition/page/profile_peaks.h"
#include "recognition/page/run_length_image.h"
#include "recognition/page/staff_lines.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <vector>

namespace notavio {
namespace {

constexpr int kMaxTracedRows = 128;

// What the paper of a loop does at its sides. The left side is in bits 8 and 9, the right side in bits 0 and 1.
constexpr int kNoHole = -1;
constexpr int kOpenLeft = 0x300;
constexpr int kOpenRight = 3;
constexpr int kThinLeft = 0x200;
constexpr int kThinRight = 2;

int LeftSide(int code)
{
    return (code >> 8) & 3;
}
int RightSide(int code)
{
    return code & 3;
}

int Min(const TProfile& p, int from, int to)
{
    return p[ArgMinOfRange(p, from, to)];
}
int Max(const TProfile& p, int from, int to)
{
    return p[ArgMaxOfRange(p, from, to)];
}
int Mean(const TProfile& p, int from, int to)
{
    return MeanOfRange(p, from, to);
}

// The digit in one box, with the sizes that every test uses.
class CDigit {
public:
    CDigit(const TDigitReader& reader, const TRect& box, int middleRow)
        : m_runs(reader.runs),
          m_unit(reader.shortUnit),
          m_box(box),
          m_w(box.Width()),
          m_h(box.Height()),
          m_m(middleRow - box.top),
          m_middleRow(middleRow),
          m_w2(m_w >> 1),
          m_w4(m_w >> 2)
    {
    }

    int Read() const;

private:
    int Centre() const { return (m_box.left + m_box.right) >> 1; }
    TProfile Rows(int left, int right) const { return m_runs.RowProjection({left, m_box.top, right, m_box.bottom}); }
    TProfile WholeRows() const { return Rows(m_box.left, m_box.right); }
    TProfile LeftHalfRows() const { return Rows(m_box.left, Centre()); }
    TProfile RightHalfRows() const { return Rows(Centre(), m_box.right); }
    TProfile FirstQuarterRows() const { return Rows(m_box.left, (Centre() + m_box.left) >> 1); }
    TProfile LastQuarterRows() const { return Rows((Centre() + m_box.right) >> 1, m_box.right); }
    TProfile ThirdQuarterRows() const { return Rows(Centre(), (Centre() + m_box.right) >> 1); }
    TProfile WholeColumns() const { return m_runs.ColumnProjection(m_box); }
    TProfile LowerHalfColumns() const
    {
        return m_runs.ColumnProjection({m_box.left, (m_box.top + m_box.bottom) >> 1, m_box.right, m_box.bottom});
    }

    bool IsTwo() const;
    bool TwoColumnPeaks(const TProfile& p) const;
    bool TwoDiagonal() const;
    bool FourShape(const TProfile& p) const;
    bool OneStem(const TProfile& p) const;
    int FourDiagonal() const;
    bool FiveHole() const;
    int ClassifyHoles(bool& strong) const;
    int TraceHole(const TRect& half, int startRow, bool upper) const;

    const CRunLengthImage& m_runs;
    const int m_unit;
    const TRect m_box;
    const int m_w;
    const int m_h;
    const int m_m;
    const int m_middleRow;
    const int m_w2;
    const int m_w4;
};

bool CDigit::TwoColumnPeaks(const TProfile& p) const
{
    const int h = m_h;
    const int w = m_w;
    const auto full = std::ranges::count(p.counts, h);
    if (full > (2 * w + 2) / 4 + 1 || p.max < (4 * h + 2) / 5)
        return false;
    const int i1 = ArgMaxOfRange(p, 0, m_w2);
    const int i2 = ArgMaxOfRange(p, m_w2 + 1, w - 1);
    const int low = std::min(p[i1], p[i2]);
    if (p.max - low > (2 * h + 2) / 5)
        return false;
    return low - Min(p, i1, i2) >= (3 * h + 5) / 10;
}

// The stroke of a 2 runs down to the left below the middle line, so its left margin keeps shrinking.
bool CDigit::TwoDiagonal() const
{
    int rises = 0;
    int falls = 0;
    std::optional<int> last;
    int samples = 0;
    for (int row = m_middleRow + 2; row < m_box.bottom && samples < kMaxTracedRows; ++row) {
        const TRun run = m_runs.FindRowRun(m_box.left, row);
        if (run.ink && !last)
            continue;
        const int sample = run.ink ? 0 : run.end - m_box.left;
        if (last) {
            rises += sample > *last;
            falls += sample < *last;
        }
        last = sample;
        ++samples;
    }
    return falls >= rises + 2;
}

bool CDigit::IsTwo() const
{
    const int h = m_h;
    const int w = m_w;
    const int w2 = m_w2;
    const TProfile right = RightHalfRows();
    if (!(Mean(right, 0, (h + 2) / 4) > (w2 + 4) / 8 && Mean(right, (7 * h + 4) / 8, h - 1) > (w2 + 2) / 4 &&
          Min(right, m_m + (h >> 6), (7 * h + 4) / 8) <= (3 * w2 + 4) / 8))
        return false;
    if (Mean(WholeRows(), (3 * h + 2) / 4, h - 1) < (3 * w + 4) / 8)
        return false;
    const TProfile left = LeftHalfRows();
    if (Mean(left, 1, (h + 2) / 4) < (w2 + 2) / 4 || Mean(left, (3 * h + 2) / 4, h - 2) < (w2 + 2) / 4 - 1)
        return false;
    const TProfile base = LowerHalfColumns();
    if (base.max - Mean(base, w >> 2, 3 * w / 4) > (2 * (h >> 1)) / 5)
        return false;
    return TwoDiagonal();
}

bool ProfileValley(const TProfile& p, int h)
{
    bool fell = false;
    for (int i = (h + 2) / 4; i < (3 * h + 2) / 4; ++i) {
        if (p[i] > p[i + 1])
            fell = true;
        else if (p[i] < p[i + 1] && fell)
            return true;
    }
    return false;
}

bool ProfileNoHill(const TProfile& p, int h)
{
    const int b = (3 * h + 2) / 4 - 1;
    if ((h + 2) / 4 >= b)
        return true;
    int rises = 0;
    int falls = 0;
    for (int i = (h + 2) / 4; i < b; ++i) {
        if (p[i] < p[i + 1] && p[i + 1] < p[i + 2]) {
            if (falls > 0)
                return true;
            ++rises;
        } else if (p[i] > p[i + 1] && p[i + 1] > p[i + 2]) {
            ++falls;
        }
    }
    return !(rises >= 3 && falls >= 3);
}

bool CDigit::FourShape(const TProfile& p) const
{
    const int h = m_h;
    const int w = m_w;
    const int m = m_m;
    const int a = (h + 4) / 8;
    const int t = (w + 4) / 8;
    const int top = (3 * w + 2) / 4;
    if (!(Mean(p, m + a, h - a - 1) >= (h + 2) >> 2 || Mean(p, m, m + a - 1) >= (h + 1) / 2))
        return false;
    const auto fits = [&](int v) { return t < v && v <= top; };
    if (!fits(Mean(p, 7 * h / 8, 11 * h / 12)) && !fits(Mean(p, 5 * h / 6, 7 * h / 8)) && !fits(Min(p, h - 5, h - 1)))
        return false;
    return Max(p, m + a, h - a - 1) >= (5 * w + 4) / 9;
}

bool CDigit::OneStem(const TProfile& p) const
{
    const int h = m_h;
    const int a = (h + 5) / 10;
    const int t = (h + 4) >> 3;
    const int above = Mean(p, a, m_m - a);
    const int below = Mean(p, m_m + a, h - a - 1);
    if (above < t || below < t || above <= below + (m_unit >> 1))
        return false;
    return Max(p, m_m + a, h - a - 1) - Min(p, m_m + a, h - a - 1) <= m_w >> 3;
}

int CDigit::TraceHole(const TRect& half, int startRow, bool upper) const
{
    const int left = half.left;
    const int right = half.right;
    const int top = half.top;
    const int bottom = half.bottom;
    const int hh = bottom - top;
    const int y0 = startRow - (hh >> 1);
    const int c = (left + right) >> 1;
    std::optional<int> s;
    const TRun atCentre = m_runs.FindRowRun(c, y0);
    if (!atCentre.ink) {
        s = c;
    } else {
        if (atCentre.start <= left + 1 && atCentre.end >= right - 1)
            return kNoHole;
        if (atCentre.start > left + 1) {
            const TRun before = m_runs.FindRowRun(atCentre.start - 1, y0);
            if (before.start > left)
                s = (before.start + atCentre.start) >> 1;
        }
        if (!s && atCentre.end < right - 1) {
            const TRun after = m_runs.FindRowRun(atCentre.end, y0);
            if (after.end >= right)
                return kNoHole;
            s = (atCentre.end + after.end) >> 1;
        }
        if (!s)
            return kOpenLeft;
    }

    int y = startRow;
    while (y > top && startRow - y < hh >> 2 && !m_runs.IsInk(*s, y))
        --y;
    if (startRow - y >= hh >> 2)
        y = startRow;
    while (y > top && m_runs.IsInk(*s, y))
        --y;

    int probe = *s;
    std::optional<TRun> topPaper; // On the row below the upper edge, where the walls are first recorded.
    for (; y > top; --y) {
        const TRun run = m_runs.FindRowRun(probe, y);
        if (run.ink)
            break;
        topPaper = run;
        if (run.start < left)
            return kOpenLeft;
        if (run.end > right)
            return kOpenRight;
        probe = (run.start + run.end) >> 1;
    }
    const int upperEdge = y;
    if (upperEdge + 1 >= bottom)
        return kNoHole;

    struct TWalls {
        int leftOuter, leftInner, rightInner, rightOuter;
    };
    std::vector<TWalls> walls;
    int clipped = 0;
    probe = topPaper ? topPaper->start : c;
    for (int row = upperEdge + 1; row < bottom && std::ssize(walls) < kMaxTracedRows; ++row) {
        const TRun hole = m_runs.FindRowRun(probe, row);
        if (hole.ink)
            break;
        if (hole.start <= left)
            return kOpenLeft;
        if (hole.end >= right)
            return kOpenRight;
        const TRun leftInk = m_runs.FindRowRun(hole.start - 1, row);
        const TRun leftPaper = m_runs.FindRowRun(leftInk.start - 1, row);
        int leftOuter = leftPaper.start > left ? m_runs.FindRowRun(leftPaper.start - 1, row).start : leftInk.start;
        if (leftOuter < left) {
            leftOuter = left;
            ++clipped;
        }
        if (hole.start > right)
            ++clipped;
        const TRun rightInk = m_runs.FindRowRun(hole.end, row);
        const TRun rightPaper = m_runs.FindRowRun(rightInk.end, row);
        const int rightOuter = rightPaper.end < right ? m_runs.FindRowRun(rightPaper.end, row).end : rightInk.end;
        walls.push_back({leftOuter, hole.start, hole.end, std::min(rightOuter, right)});
        probe = (hole.start + hole.end) >> 1;
    }
    const int n = static_cast<int>(walls.size());
    if (clipped >= n || n < 4)
        return kNoHole;

    const int lo = upper ? (n >> 1) - 1 : 0;
    const int hi = upper ? n - 1 : std::min((n >> 1) + 1, n - 1);
    int sumLeft = 0;
    int sumRight = 0;
    int minLeft = 4095;
    int minRight = 4095;
    for (int j = lo; j <= hi; ++j) {
        const TWalls& wall = walls[j];
        sumLeft += wall.leftInner - wall.leftOuter;
        sumRight += wall.rightOuter - wall.rightInner;
        minLeft = std::min(minLeft, wall.leftInner - wall.leftOuter);
        minRight = std::min(minRight, wall.rightOuter - wall.rightInner);
        if (j > 0) {
            const TWalls& above = walls[j - 1];
            minLeft = std::min(minLeft, upper ? above.leftInner - wall.leftOuter : wall.leftInner - above.leftOuter);
            minRight =
                std::min(minRight, upper ? wall.rightOuter - above.rightInner : above.rightOuter - wall.rightInner);
        }
    }
    const int k = hi - lo + 1;
    const int meanLeft = (sumLeft + (k >> 1)) / k;
    const int meanRight = (sumRight + (k >> 1)) / k;
    const int t = std::max(2, (((meanLeft + meanRight) >> 1) + 1) / 3);
    int code = 0;
    if (minLeft < minRight - t || meanLeft <= meanRight - t)
        code = kThinLeft;
    else if (minRight < minLeft - t || meanRight <= meanLeft - t)
        code = kThinRight;

    int convex = 0;
    int concave = 0;
    for (int i = 1; i < n; ++i) {
        const bool upperPart = i <= n >> 1;
        const TWalls& a = walls[i - 1];
        const TWalls& b = walls[i];
        for (const int outward : {a.leftOuter - b.leftOuter, a.leftInner - b.leftInner, b.rightInner - a.rightInner,
                                  b.rightOuter - a.rightOuter}) {
            if (outward == 0)
                continue;
            const bool isConvex = upperPart ? outward > 0 : outward < 0;
            convex += isConvex;
            concave += !isConvex;
        }
    }
    return concave > convex ? kNoHole : code;
}

int CDigit::ClassifyHoles(bool& strong) const
{
    strong = false;
    const int mid = (m_box.top + m_box.bottom) >> 1;
    const int u = TraceHole({m_box.left, m_box.top, m_box.right, mid}, mid - 1, true);
    const int d = TraceHole({m_box.left, mid + 1, m_box.right, m_box.bottom}, m_box.bottom - 1, false);
    if (u == kNoHole || d == kNoHole)
        return 0;
    const int ul = LeftSide(u), ur = RightSide(u), dl = LeftSide(d), dr = RightSide(d);
    if (ul != 0 && dl != 0 && ur == 0 && dr == 0) {
        strong = ul == 3 && dl == 3;
        return 3;
    }
    if (ul == 3 && dl == 0 && ur == 0 && dr == 0)
        return 3;
    if (u == 0 && d == 0) {
        strong = true;
        return 8;
    }
    if (ur == 2 && dl == 2 && ul == 0 && dr == 0)
        return 8;
    if (ur != 0 && ul != 3 && dr != 3 && dl != 3) {
        strong = ur == 3;
        return 6;
    }
    if (dl != 0 && dr == 0 && u == 0) {
        strong = dl == 3;
        return 9;
    }
    return 0;
}

bool CDigit::FiveHole() const
{
    const int y = m_box.top + (m_h + 2) / 4;
    const int c = (m_box.left + m_box.right + 1) / 2 - 1;
    bool openRight = false;
    for (int row = y - 2; row <= y + 2 && !openRight; ++row) {
        const TRun run = m_runs.FindRowRun(c, row);
        openRight = !run.ink && run.start > m_box.left && run.end > m_box.right;
    }
    const int d =
        TraceHole({m_box.left, (m_box.top + m_box.bottom) / 2 + 1, m_box.right, m_box.bottom}, m_box.bottom - 1, false);
    return openRight && d != kNoHole && LeftSide(d) != 0 && RightSide(d) == 0;
}

// The slanted stroke of a 4 makes the left edge of the ink move left as it comes down to the crossbar.
int CDigit::FourDiagonal() const
{
    const int left = m_box.left;
    const int right = m_box.right;
    const int top = m_box.top;
    const int w = m_w;
    const int h = m_h;
    const int middle = m_middleRow;
    const int a = (3 * w + 4) / 8;

    int ys = top;
    int xm = right - 1;
    for (int y = top; y <= top + (h + 5) / 10; ++y) {
        const TRun run = m_runs.FindRowRun(right - 1, y);
        if (run.ink)
            continue;
        if (run.start < xm && run.end >= right - 1) {
            xm = run.start;
            ys = y;
        } else if (run.start > xm) {
            break;
        }
    }
    if (ys >= middle)
        return 0;
    int y2 = ys;
    for (; y2 < middle; ++y2) {
        const TRun run = m_runs.FindRowRun(right - 1, y2);
        if (!run.ink && run.start > left + a)
            break;
        if (run.ink && run.start > left + a && run.end <= right + ((w + 2) >> 2)) {
            const TRun before = m_runs.FindRowRun(run.start - 1, y2);
            if (before.start > left + a)
                break;
        }
    }
    if (y2 >= middle)
        return 0;
    int y3 = y2 + 1;
    for (; y3 < middle; ++y3) {
        const TRun run = m_runs.FindRowRun(left + (3 * w + 2) / 4, y3);
        const bool goesOn =
            run.ink ? (run.start <= left || run.end >= right + w / 4) && (run.end >= right || run.start <= left - w / 4)
                    : run.start <= left && run.end >= right;
        if (!goesOn)
            break;
    }
    if (y3 >= middle)
        return 0;
    const int yb = y3 > y2 + 1 ? y3 : y2;

    std::vector<int> leftEdges;
    int probe = right - 1;
    for (int row = yb; row < middle && std::ssize(leftEdges) < kMaxTracedRows; ++row) {
        TRun run = m_runs.FindRowRun(probe, row);
        if (run.ink) {
            if (std::min(probe - run.start, run.end - probe) >= (w + 2) / 4)
                break;
            run = probe - run.start < run.end - probe ? m_runs.FindRowRun(run.start - 1, row)
                                                      : m_runs.FindRowRun(run.end, row);
        }
        if (run.start < left) {
            leftEdges.push_back(left);
        } else {
            leftEdges.push_back(run.start);
            probe = run.start;
        }
    }
    std::vector<int> rightEnds;
    for (int row = yb; row < middle && std::ssize(rightEnds) < kMaxTracedRows; ++row) {
        const TRun run = m_runs.FindRowRun(left, row);
        rightEnds.push_back(!run.ink && run.end < right ? run.end : right);
    }
    if (leftEdges.size() < 4)
        return 0;
    int rises = 0;
    int falls = 0;
    int previous = leftEdges[0];
    for (size_t i = 1; i < leftEdges.size(); ++i) {
        if (leftEdges[i] == left) {
            ++rises;
            continue;
        }
        if (leftEdges[i] > previous)
            ++rises;
        else
            ++falls;
        previous = leftEdges[i];
    }
    for (size_t i = 1; i < rightEnds.size(); ++i) {
        falls += rightEnds[i] < rightEnds[i - 1];
        rises += rightEnds[i] > rightEnds[i - 1];
    }
    const int n = static_cast<int>(leftEdges.size() + rightEnds.size());
    if (falls <= (n + 4) / 8 || rises >= (n + 2) / 4)
        return 0;
    return falls >= rises + std::max(2, (n + 8) / 16) ? 4 : 0;
}

int CDigit::Read() const
{
    const int h = m_h;
    const int w = m_w;
    const int w2 = m_w2;
    if (h < 8 || w < 5 || m_m <= 0 || m_m >= h)
        return 0;
    if (IsTwo())
        return 2;

    const TProfile columns = WholeColumns();
    if (TwoColumnPeaks(columns)) {
        const TProfile right = RightHalfRows();
        const bool rightSide = Mean(right, 2, m_m - 2) >= (w2 + 2) / 4 && Mean(right, m_m + 2, h - 2) >= (w2 + 2) / 4 &&
                               Mean(right, (3 * h + 2) / 4, h - 2) > (w2 + 4) / 8;
        if (rightSide) {
            const bool r4 = Min(right, h >> 2, m_m) <= (w2 + 2) / 5;
            const TProfile last = LastQuarterRows();
            const bool r7 = m_w4 - Min(last, (h + 2) / 4, (3 * h + 2) / 4) <= (last.mean + 1) / 2;
            const bool r8 = ProfileNoHill(ThirdQuarterRows(), h);
            const bool r78 = r7 && r8;
            const TProfile left = LeftHalfRows();
            const bool r5 = Min(left, (h + 2) / 4, (3 * h + 2) / 4) > (w2 + 4) / 8;
            const bool r6 = ProfileValley(FirstQuarterRows(), h);
            if (Mean(left, 2, (h + 2) / 4) >= (w2 + 2) / 4 && Mean(left, (3 * h + 2) / 4, h - 2) >= (w2 + 2) / 4) {
                bool strong = false;
                int k = ClassifyHoles(strong);
                if (k == 6) {
                    if (r4)
                        return 6;
                    k = strong ? 0 : 8;
                }
                if (k == 8)
                    return !r5 ? 3 : !r6 ? 6 : !r78 ? 8 : 9;
                if (k == 9)
                    return r78 ? 9 : 3;
                if (k == 3)
                    return 3;
            }
        }
    }

    const TProfile left = LeftHalfRows();
    const bool fiveLeft = std::min(Min(left, h >> 2, m_m), Min(left, m_m, (3 * h + 2) / 4)) <= (3 * w2 + 4) / 8 &&
                          ArgMaxOfRange(left, h >> 3, m_m - (h >> 3)) <= (3 * h + 4) / 8 &&
                          ArgMaxOfRange(left, m_m + (h >> 3), (7 * h + 4) / 8) >= (5 * h + 4) / 8;
    if (fiveLeft && Min(RightHalfRows(), h >> 2, m_m - (h >> 6)) <= (w2 + 2) / 4 && FiveHole())
        return 5;

    if (Mean(FirstQuarterRows(), (h + 4) / 8, m_m >> 1) > ((w >> 2) + 1) / 2)
        return 0;
    if (columns.max < (3 * h + 2) / 4)
        return 0;
    const TProfile rows = WholeRows();
    if (FourShape(rows))
        return FourDiagonal();
    return OneStem(rows) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------------------------------

constexpr int kUpperValues[] = {1, 2, 3, 4, 5, 6, 8, 9, 12};
constexpr int kLowerValues[] = {2, 4, 8, 16};
constexpr double kSquare = 1.15; // Wider than this, a number is taken to have two digits.

bool IsBlankAbove(const CRunLengthImage& runs, int x, const TRect& box)
{
    const int tol = (box.Height() + 4) / 8;
    const int middle = (box.top + box.bottom) >> 1;
    const TRun run = runs.FindColumnRun(x, box.top + (box.Height() >> 2));
    return !run.ink && run.start < box.top + tol && run.end > middle - tol;
}

bool IsBlankBelow(const CRunLengthImage& runs, int x, const TRect& box)
{
    const int tol = (box.Height() + 4) / 8;
    const int middle = (box.top + box.bottom) >> 1;
    const TRun run = runs.FindColumnRun(x, box.bottom - (box.Height() >> 2));
    return !run.ink && run.start < middle + tol && run.end > box.bottom - tol;
}

void TrimNumberColumns(const CRunLengthImage& runs, TRect& box)
{
    const int limit = (box.Width() + 2) / 5;
    int net = 0;
    const int lastColumn = runs.Width() - 1;
    int xl = box.left;
    while (xl < box.right && IsBlankAbove(runs, xl, box))
        ++xl, --net;
    while (xl < box.right && IsBlankBelow(runs, xl, box))
        ++xl, --net;
    while (xl > 0 && !IsBlankAbove(runs, xl - 1, box))
        --xl, ++net;
    while (xl > 0 && !IsBlankBelow(runs, xl - 1, box))
        --xl, ++net;
    int xr = box.right - 1;
    while (xr > xl && IsBlankAbove(runs, xr, box))
        --xr, --net;
    while (xr > xl && IsBlankBelow(runs, xr, box))
        --xr, --net;
    while (xr < lastColumn && !IsBlankAbove(runs, xr + 1, box))
        ++xr, ++net;
    while (xr < lastColumn && !IsBlankBelow(runs, xr + 1, box))
        ++xr, ++net;
    if ((net >= -limit && net <= limit) || (net > limit && xr - xl < box.Height())) {
        box.left = xl;
        box.right = xr + 1;
    }
}

void TrimNumberRows(const CRunLengthImage& runs, TRect& box)
{
    const int m = (box.Height() + 5) / 10;
    const int xc = (box.left + box.right) >> 1;
    const auto isFull = [&](int y, bool ink) {
        const TRun run = runs.FindRowRun(xc, y);
        return run.ink == ink && run.start <= box.left && run.end >= box.right;
    };
    int y = box.top;
    int fromTop = 0;
    while (y < box.bottom && isFull(y, true) && fromTop < m)
        ++y, ++fromTop;
    if (isFull(y + 1, false))
        ++y;
    while (y < box.bottom && isFull(y, false))
        ++y, ++fromTop;
    int yb = box.bottom - 1;
    int fromBottom = 0;
    while (yb > y && isFull(yb, true) && fromBottom < m)
        --yb, ++fromBottom;
    if (isFull(yb - 1, false))
        --yb;
    while (yb > y && isFull(yb, false))
        --yb, ++fromBottom;
    if (std::max(fromTop, fromBottom) < (box.Height() + 3) / 6) {
        box.top = y;
        box.bottom = yb + 1;
    }
}

void NarrowWideNumber(const CRunLengthImage& runs, TRect& box, int middleRow)
{
    const int m = (box.Height() + 5) / 10;
    int l = box.right - 1;
    int r = box.left;
    for (int y = box.top + m + 1; y < box.bottom - m; ++y) {
        if (std::abs(y - middleRow) <= m)
            continue;
        const TRun atLeft = runs.FindRowRun(box.left, y);
        if (!atLeft.ink && atLeft.start <= box.left)
            l = std::min(l, atLeft.end);
        const TRun atRight = runs.FindRowRun(box.right - 1, y);
        if (!atRight.ink && atRight.end >= box.right)
            r = std::max(r, atRight.start);
    }
    if (l < r) {
        box.left = l;
        box.right = r + 1;
    }
}

int ReadNumber(const TDigitReader& reader, TRect box, int middleRow)
{
    if (box.Height() * kSquare <= box.Width())
        NarrowWideNumber(reader.runs, box, middleRow);
    const int h = box.Height();
    const int w = box.Width();
    if (h * kSquare >= w)
        if (const int digit = ReadDigit(reader, box, middleRow); digit > 0)
            return digit;
    const TProfile columns = reader.runs.ColumnProjection(box);
    const int third = (w + 1) / 3;
    const int i = ArgMaxOfRange(columns, 0, third);
    if (columns[i] < (4 * h + 2) / 5)
        return 0;
    const int j = ArgMinOfRange(columns, i, i + third);
    if (columns[j] > h >> 1)
        return 0;
    const TRect rest{box.left + j, box.top, box.right, box.bottom};
    if (h * kSquare <= rest.Width())
        return 0;
    const int digit = ReadDigit(reader, rest, middleRow);
    return digit > 0 ? 10 + digit : 0;
}

} // namespace

int ReadDigit(const TDigitReader& reader, const TRect& box, int middleRow)
{
    return CDigit(reader, box, middleRow).Read();
}

TTimeDigits ReadTimeDigits(const TDigitReader& reader, const TStaffLines& staff, const TRect& box)
{
    const TStaffSample a = staff.GetLinesAt(box.left);
    const TStaffSample b = staff.GetLinesAt(box.right - 1);
    std::array<int, 5> rows{};
    for (int i = 0; i < 5; ++i)
        rows[i] = (a.Row(i) + b.Row(i)) >> 1;
    TRect upper{box.left, box.top, box.right, rows[2] + 1};
    TRect lower{box.left, rows[2], box.right, box.bottom};
    for (TRect* number : {&upper, &lower}) {
        TrimNumberColumns(reader.runs, *number);
        TrimNumberRows(reader.runs, *number);
    }
    TTimeDigits digits{ReadNumber(reader, upper, rows[1]), ReadNumber(reader, lower, rows[3])};
    if (digits.upper > 0 && std::ranges::count(kUpperValues, digits.upper) == 0)
        digits.upper = 0;
    if (digits.lower == 3 || digits.lower == 6 || digits.lower == 9)
        digits.lower = 8;
    if (digits.lower > 0 && std::ranges::count(kLowerValues, digits.lower) == 0)
        digits.lower = 0;
    return digits;
}

} // namespace notavio
