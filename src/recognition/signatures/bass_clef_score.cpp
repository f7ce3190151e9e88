// A bass clef is graded on how its weight is spread over its rows, the slant of its tail, its two dots, the bulge
// of its hook and the round eye at its head.
#include "recognition/signatures/clef_scores.h"

#include "recognition/page/convex_blob.h"
#include "recognition/page/staff_lines.h"
#include "recognition/signatures/clef_score_tools.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace notavio {
namespace {

using namespace clef_scoring;

constexpr TFuzzyRule kFRules[] = {
    {1.0, 0.0, 0.0, 0.125, 0.25}, {1.0, 0.33, 0.55, 0.8, 1.0}, {1.0, 0.8, 1.2, 2.0, 3.0},  {1.0, 1.0, 1.45, 6.0, 10.0},
    {1.0, 0.175, 0.38, 0.8, 1.0}, {1.0, 0.0, 0.1, 0.3, 0.5},   {1.0, 0.8, 1.05, 3.0, 4.0}, {1.5, 0.15, 0.4, 1.0, 1.0},
    {1.5, 0.0, 1.75, 2.25, 4.0},  {1.5, 0.05, 0.2, 1.0, 1.0},  {1.5, 0.0, 0.11, 2.0, 2.0},
};

class CFClefScorer {
public:
    CFClefScorer(const TClefScoring& scoring, const TRect& box, ClefPlace place)
        : m_runs(scoring.runs),
          m_box(box),
          m_w(box.Width()),
          m_h(box.Height()),
          m_place(place),
          m_gaps(GetStaffGaps(scoring, box))
    {
    }

    double Score(TRect& box);

private:
    bool IsPartial(int row) const { return m_rows[row] >= 2 && m_rows[row] <= m_w - 3; }
    int Row(int index) const { return index >= 0 && index < m_h ? m_rows[index] : 0; }
    void FindExtent();
    void FlattenLines();
    double TailSlant() const;
    double Dots();
    double DotsFromStrip();
    double HookOutline() const;
    double EyeCurve() const;

    const CRunLengthImage& m_runs;
    const TRect m_box;
    const int m_w;
    const int m_h;
    const ClefPlace m_place;
    const std::array<TStaffGap, 4> m_gaps;
    std::vector<int> m_raw;
    std::vector<int> m_rows;
    int m_top = 0;    // Of the symbol, relative to the box.
    int m_bottom = 0; // Exclusive.
    int m_dotRight = 0;
    int m_stripLeft = 0;
    int m_stripCount = 0;
    bool m_usedStrip = false;
};

void CFClefScorer::FindExtent()
{
    const int h = m_h;
    int t = h / 2;
    for (int i = 0; i < h / 2; ++i) {
        if (IsPartial(i) && IsPartial(i + 1) && (i == 0 || IsPartial(i - 1))) {
            t = i;
            break;
        }
    }
    int j = t + 2;
    for (; j < h && m_rows[j] < 2; ++j)
        t = j + 1;
    if (j > (3 * h + 4) / 8)
        t = 0;

    int b = h - h / 8 + 1;
    for (int k = h - (m_place == ClefPlace::Opening ? h / 8 : h / 4) - 2; k > h / 2; --k) {
        if (IsPartial(k - 1) && IsPartial(k) && k + 1 < h && IsPartial(k + 1))
            break;
        b = k - 1;
    }
    for (int k = b - 3; k >= h / 2; --k)
        if (Row(k + 1) < 2)
            b = k - 1;
    m_top = t;
    m_bottom = b;
}

void CFClefScorer::FlattenLines()
{
    const auto limit = [&](int from, int to, int level) {
        for (int i = std::max(from, 0); i < std::min(to, m_h); ++i)
            m_rows[i] = std::min(m_rows[i], level);
    };
    limit(0, m_gaps[0].top, Row(m_gaps[0].top));
    for (int g = 0; g < 3; ++g)
        limit(m_gaps[g].bottom + 1, m_gaps[g + 1].top, Row(m_gaps[g + 1].top));
    limit(m_gaps[3].bottom + 1, m_h, Row(m_gaps[3].bottom));
}

// The tail of a bass clef runs down to the left.
double CFClefScorer::TailSlant() const
{
    const int mid = (m_bottom + m_top) / 2;
    const int divisor = m_bottom - mid - 5;
    if (divisor < 1)
        return Unmeasured(kFRules[7]);
    const int left = m_box.left;
    const int rightLimit = m_box.right - (m_w + 4) / 8 - 1;
    int rightMoves = 0;
    int leftMoves = 0;
    int breaks = 0;
    int lastLeft = left;
    int lastRight = left;
    for (int r = m_bottom - 4; r >= mid + 2; --r) {
        if (r < 0 || r >= m_h || m_raw[r] >= (5 * m_w + 3) / 6)
            continue;
        const int y = m_box.top + r;
        const TRun first = m_runs.FindRowRun(left, y);
        const int leftEdge = first.ink ? left : first.end;
        TRun atLimit = m_runs.FindRowRun(rightLimit, y);
        int rightEdge = rightLimit;
        if (!atLimit.ink) {
            rightEdge = atLimit.start;
            const TRun before = RunBefore(m_runs, atLimit, y);
            if (before.ink && before.Length() == 1)
                rightEdge = RunBefore(m_runs, before, y).start;
        }
        if (r != m_bottom - 4) {
            for (const auto& [now, was] : {std::pair{leftEdge, lastLeft}, std::pair{rightEdge, lastRight}}) {
                rightMoves += now > was;
                leftMoves += now < was;
            }
        }
        lastLeft = leftEdge;
        lastRight = rightEdge;
        const TRun through = m_runs.FindRowRun(std::max(leftEdge + 1, (leftEdge + rightEdge) / 2 - 2), y);
        if (through.ink && through.start <= leftEdge && through.end >= rightEdge)
            breaks += leftEdge > left && rightEdge >= leftEdge + m_w / 2;
        else
            breaks += leftEdge > left && leftEdge < rightLimit && rightEdge < rightLimit;
    }
    return std::min(1.0, static_cast<double>(rightMoves - 2 * breaks - leftMoves) / divisor);
}

double CFClefScorer::Dots()
{
    const int bq = (m_h + 2) / 4;
    const int symbolTop = m_box.top + m_top;
    const int symbolBottom = m_box.top + m_bottom;
    const int right = m_box.right;
    int dots = 0;
    int penalty = 0;
    bool lastHadDot = true;
    int firstDotTop = 0;
    m_dotRight = right;
    for (int k = 0; k < 4; ++k) {
        const int pt = m_box.top + k * bq + 3;
        const int pb = pt + bq - 6;
        if (pt >= symbolBottom || pb <= symbolTop)
            continue;
        struct TProbe {
            int left, right, maxSize;
            bool bounded;
        };
        const TProbe probes[] = {{right - 2, right - 2 + bq / 2, bq / 2, false},
                                 {right + 1, right + 1 + bq / 2, bq / 2, false},
                                 {right + 1, right + 1 + bq, bq, true}};
        std::optional<TConvexBlob> dot;
        for (const TProbe& probe : probes) {
            dot = FindConvexBlob(m_runs, {probe.left, pt, probe.right, pb}, 3, probe.maxSize, 0);
            if (dot && probe.bounded && dot->box.right > right + 1 + bq + bq / 16)
                dot.reset();
            if (dot)
                break;
        }
        if (dot) {
            ++dots;
            if (dots == 1)
                firstDotTop = pt;
            if (dots == 2) {
                penalty += !lastHadDot;
                penalty += firstDotTop <= symbolTop + (m_bottom - m_top + 2) / 3;
            }
            m_dotRight = std::max(m_dotRight, dot->box.right);
        }
        lastHadDot = dot.has_value();
    }
    if (dots == 0)
        return DotsFromStrip();
    return std::min(2.0, dots - 0.55 * penalty);
}

// Dots that touch the clef or a line are not found as blobs; thick short runs in a strip at the right stand for them.
double CFClefScorer::DotsFromStrip()
{
    m_usedStrip = true;
    m_stripLeft = m_box.right - (m_w + 2) / 4;
    const int stripWidth = m_box.right - 2 - m_stripLeft;
    std::vector<int> strip =
        m_runs.RowProjection({m_stripLeft, m_box.top + m_top, m_box.right - 2, m_box.top + m_bottom}).counts;
    const int hg = (m_gaps[0].bottom - m_gaps[0].top + 1) / 2;
    for (int i = 0; i < std::ssize(strip); ++i) {
        const int row = m_top + i;
        for (int k = 0; k < 5; ++k)
            if (strip[i] >= stripWidth - 1 && std::abs(row - (k * (m_h + 2) / 4 + hg)) <= hg + 1)
                strip[i] = 0;
    }
    const int m = std::max(RoundedMean(strip, 0, static_cast<int>(strip.size()) - 1), stripWidth / 2);
    const int bq = (m_h + 2) / 4;
    int count = 0;
    int runStart = -1;
    bool bandCounted = false;
    for (int i = 0; i < std::ssize(strip); ++i) {
        if (strip[i] >= m) {
            if (runStart < 0)
                runStart = i;
        } else if (runStart >= 0) {
            const int length = i - runStart;
            if (!bandCounted && length >= 3 && length <= m_h / 6) {
                ++count;
                bandCounted = true;
            }
            runStart = -1;
        }
        if (bq > 0 && i > 0 && i % bq == 0) {
            runStart = -1;
            bandCounted = false;
        }
    }
    if (count > 2)
        count = 4 - count;
    m_stripCount = count;
    return 0.5 * count;
}

// The hook bulges out to the right in its upper quarter and comes back below it.
double CFClefScorer::HookOutline() const
{
    const int s = m_bottom - m_top;
    if (s < 1)
        return Unmeasured(kFRules[9]);
    const int bodyRight = m_usedStrip && m_stripCount > 0 ? m_stripLeft : m_box.right;
    const int centre = (m_box.left + bodyRight + 1) / 2;
    const int quarter = (s / 2 + 1) / 2;
    int good = 0;
    int bad = 0;
    int empty = 0;
    int lastOffset = 0;
    for (int r = 0; r < s; ++r) {
        const int y = m_box.top + m_top + r;
        long length = 0;
        long moment = 0;
        bool isEmpty = false;
        for (int x = r <= quarter ? centre + 4 : centre - 2; x < bodyRight;) {
            const TRun run = m_runs.FindRowRun(x, y);
            if (run.Length() <= 0 || !(run.start > centre || run.end < m_box.right))
                break;
            if (run.ink) {
                const int from = std::max(run.start, centre);
                const int to = std::min(run.end, bodyRight);
                if (to > from) {
                    length += to - from;
                    moment += static_cast<long>(to - from) * ((from + to - 1) / 2 - centre);
                }
            } else if (run.start <= m_box.left && run.end >= m_box.right) {
                isEmpty = true;
            }
            x = run.end + 1;
        }
        empty += isEmpty;
        if (length > 0) {
            const int offset = static_cast<int>((moment + length / 2) / length);
            if (r > 0) {
                const bool wider = offset > lastOffset;
                const bool narrower = offset < lastOffset;
                good += r <= quarter ? wider : narrower;
                bad += r <= quarter ? narrower : wider;
            }
            lastOffset = offset;
        }
    }
    return (good - bad - 1.5 * empty) / s;
}

// The round head of the clef: a hole below its top stroke that widens to the right as it goes down.
double CFClefScorer::EyeCurve() const
{
    const int s = m_bottom - m_top;
    if (s < 4)
        return Unmeasured(kFRules[10]);
    const int left = m_box.left;
    const int right = m_box.right;
    const int w = m_w;
    int firstStart = left;
    struct TEye {
        int row = 0;
        int gapCentre = 0;
        int gapEnd = 0;
        int thirdEnd = 0;
    };
    std::optional<TEye> eye;
    for (int r = m_top + 1; r <= m_top + s / 2 - 2 && !eye; ++r) {
        const int y = m_box.top + r;
        TRun run = m_runs.FindRowRun(left + 1, y);
        int stage = 0; // 0 wants the first run, 1 the gap, 2 the third run.
        bool firstOfRow = true;
        TRun gap;
        while (run.Length() > 0 && run.end < right) {
            if (stage == 0) {
                if (run.ink) {
                    if (firstOfRow) {
                        if (run.start <= left - (w + 4) / 8)
                            break;
                        firstStart = run.start;
                    }
                    stage = 1;
                }
            } else if (stage == 1) {
                const int gc = (run.start + run.end) / 2;
                const bool inkAbove =
                    r < m_top + 4 || m_runs.IsInk(gc, y) || m_runs.IsInk(gc, y - 1) || m_runs.IsInk(gc, y - 2);
                if (!run.ink && gc > firstStart + (w + 2) / 4 && gc <= right - w / 3 && run.Length() > (w + 8) / 16 &&
                    inkAbove) {
                    gap = run;
                    stage = 2;
                } else {
                    stage = 0;
                }
            } else {
                if (run.end > left - static_cast<int>(std::trunc(1.5 - 0.6 * w))) {
                    const int gc = (gap.start + gap.end) / 2;
                    const TRun below = m_runs.FindRowRun(gc, y + 1);
                    if (!below.ink && below.start >= left && below.end <= right)
                        eye = TEye{r, gc, gap.end, run.end};
                    break;
                }
                stage = 1;
            }
            firstOfRow = false;
            run = m_runs.FindRowRun(run.end, y);
        }
    }
    if (!eye || eye->row - m_top > (s + 2) / 4)
        return Unmeasured(kFRules[10]);

    const int steps = (s + 3) / 5;
    int good = 0;
    int bad = 0;
    int centre = eye->gapCentre;
    int lastGapEnd = eye->gapEnd;
    int lastInkEnd = eye->thirdEnd;
    for (int r = eye->row + 1; r <= eye->row + steps && r < m_top + s / 2; ++r) {
        const int y = m_box.top + r;
        const TRun paper = m_runs.FindRowRun(centre, y);
        if (paper.ink || paper.Length() <= 0)
            break;
        good += paper.end > lastGapEnd;
        bad += paper.end < lastGapEnd;
        const TRun ink = m_runs.FindRowRun(paper.end, y);
        const int inkEnd = std::min(ink.end, right);
        if (ink.end <= right)
            good += inkEnd > lastInkEnd;
        lastGapEnd = paper.end;
        lastInkEnd = inkEnd;
        centre = (paper.start + paper.end) / 2;
    }
    if (good < s / 20)
        return Unmeasured(kFRules[10]);
    return static_cast<double>(good - bad) / steps;
}

double CFClefScorer::Score(TRect& box)
{
    const int h = m_h;
    m_raw = m_runs.RowProjection(m_box).counts;
    if (std::ssize(m_raw) != h || h < 8)
        return 0;
    m_rows = m_raw;
    FindExtent();
    if (m_bottom - m_top < h / 4 || m_w < h / 4 || m_w > 2 * h)
        return 0;
    FlattenLines();

    const int t = m_top;
    const int b = m_bottom;
    const int s = b - t;
    const int mid = (b + t) / 2;
    const int q = (b - t + 2) / 4;
    std::array<double, std::size(kFRules)> values{};
    values[0] = static_cast<double>(t) / h;
    values[1] = static_cast<double>(s) / h;
    values[2] = m_w == 0 ? Unmeasured(kFRules[2]) : static_cast<double>(s) / m_w;
    const int upper = t >= mid - 1 ? 0 : RoundedMean(m_rows, t, mid - 1);
    const int lower = RoundedMean(m_rows, mid, b - 1);
    values[3] = mid >= b - 1 || lower == 0 ? 6.0 : static_cast<double>(upper) / lower;
    values[4] = (q <= 0 ? 0 : RoundedMean(m_rows, t, t + q)) / static_cast<double>(m_w);
    values[5] = (q <= 1 ? 0 : RoundedMean(m_rows, b - q, b - 1)) / static_cast<double>(m_w);
    const int aboveMiddle = q <= 0 ? 0 : RoundedMean(m_rows, mid - q, mid);
    const int belowMiddle = q <= 0 ? 0 : RoundedMean(m_rows, mid, mid + q);
    values[6] = belowMiddle == 0 ? Unmeasured(kFRules[6]) : static_cast<double>(aboveMiddle) / belowMiddle;
    values[7] = TailSlant();
    values[8] = Dots();
    values[9] = HookOutline();
    values[10] = EyeCurve();
    const double score = FuzzyScore(kFRules, values);
    box = {m_box.left, m_box.top + t, std::max(m_box.right, m_dotRight), m_box.top + b};
    return score;
}

} // namespace

std::array<TStaffGap, 4> GetStaffGaps(const TClefScoring& scoring, const TRect& box)
{
    const TStaffSample a = scoring.staff.GetLinesAt(box.left);
    const TStaffSample b = scoring.staff.GetLinesAt(box.right - 1);
    std::array<TStaffGap, 4> gaps{};
    for (int i = 0; i < 4; ++i) {
        int top = ((a.Row(i) + b.Row(i)) >> 1) + scoring.shortUnit;
        if (top <= box.top)
            top = box.top;
        int bottom = ((a.Row(i + 1) + b.Row(i + 1)) >> 1) - scoring.shortUnit;
        if (bottom >= box.bottom - 1)
            bottom = box.bottom - 1;
        gaps[i] = {top - box.top, bottom - box.top};
    }
    return gaps;
}

double ScoreFClef(const TClefScoring& scoring, TRect& box, ClefPlace place)
{
    return CFClefScorer(scoring, box, place).Score(box);
}

} // namespace notavio
