// Each clef is graded on a fixed set of features of its ink: its extent against the staff, how its weight is spread
// over its rows, and the outline of its typical parts (the dots and hook of a bass clef, the loop, stroke and bowl of a
// treble clef, the bar and lobes of an alto clef).
#include "recognition/signatures/clef_scores.h"

#include "recognition/page/convex_blob.h"
#include "recognition/page/fuzzy_score.h"
#include "recognition/page/run_length_image.h"
#include "recognition/page/staff_lines.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace notavio {
namespace {

constexpr int kMarked = -1; // A row taken by a staff line.

// What a feature that cannot be measured gets: a value below the rule's lower foot.
double Unmeasured(const TFuzzyRule& rule)
{
    return rule.lowFoot - 1;
}

int RoundedMean(const std::vector<int>& counts, int first, int last)
{
    if (last < first)
        return 0;
    long sum = 0;
    for (int i = first; i <= last; ++i)
        sum += i >= 0 && i < std::ssize(counts) ? counts[i] : 0;
    const int n = last - first + 1;
    return static_cast<int>((sum + n / 2) / n);
}

// The run before the one given, in the same row.
TRun RunBefore(const CRunLengthImage& runs, const TRun& run, int row)
{
    return run.start > 0 ? runs.FindRowRun(run.start - 1, row) : TRun{};
}

// ---------------------------------------------------------------------------------------------------------------------
// Bass clef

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

// ---------------------------------------------------------------------------------------------------------------------
// Treble clef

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
    if (!FindExtent())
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

// ---------------------------------------------------------------------------------------------------------------------
// Alto and tenor clefs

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

double ScoreGClef(const TClefScoring& scoring, TRect& box, ClefPlace place)
{
    return CGClefScorer(scoring, box).Score(box, place);
}

double ScoreCClef(const TClefScoring& scoring, TRect& box)
{
    return CCClefScorer(scoring, box).Score(box);
}

} // namespace notavio
