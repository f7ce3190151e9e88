#include "recognition/signatures/time_signatures.h"

#include "recognition/page/run_length_image.h"
#include "recognition/page/staff_lines.h"
#include "recognition/signatures/time_digits.h"

#include <cstdlib>

namespace notavio {
namespace {

constexpr int kNotBarline = 1028;

// The measurements of one staff around a time signature.
class CTimeShapes {
public:
    explicit CTimeShapes(const TTimeContext& context)
        : m_runs(context.runs),
          m_staff(context.staff),
          m_u(std::max(context.shortUnit, 1)),
          m_h(context.staff.First().Height())
    {
    }

    int Read(TRect& signsEnd) const;
    int IsBarlineLike(const TRect& box) const;
    bool VerifyCut(const TRect& box, const TStaffSample& lines) const;
    bool VerifyCommon(const TRect& box, const TStaffSample& lines) const;
    bool StartsTime(const TRect& box) const;

private:
    TProfile Columns(int left, int top, int right, int bottom) const
    {
        return m_runs.ColumnProjection(m_runs.ClampRect({left, top, right, bottom}));
    }
    TProfile Rows(int left, int top, int right, int bottom) const
    {
        return m_runs.RowProjection(m_runs.ClampRect({left, top, right, bottom}));
    }
    // The rows of a band around a row, over some columns widened on each side.
    TProfile BandRows(int left, int right, int row, int halfHeight, int widen = 0) const
    {
        return Rows(left - widen, row - halfHeight, right + widen, row + halfHeight);
    }
    int PageRight() const { return m_runs.Width() - m_u; }
    int Cut(TRect& box, const TStaffSample& lines, const TRect& window, int x0, int x1, int& threshold,
            bool& nearFull) const;
    int Common(TRect& box, const TStaffSample& lines, const TRect& window, int x0, int x1, int threshold) const;
    int Digits(TRect& signsEnd) const;
    bool SpacesLookLikeDigits(const TRect& box, const TStaffSample& lines) const;

    const CRunLengthImage& m_runs;
    const TStaffLines& m_staff;
    const int m_u;
    const int m_h;
};

bool HasEmptyRow(const TProfile& rows)
{
    return !rows.counts.empty() && rows.min == 0;
}

// From `from`, the first column whose count is at most a threshold that follows three quarters of the counts passed.
int StrokeEnd(const TProfile& columns, int from, int& threshold)
{
    int x = from;
    for (; x < columns.End(); ++x) {
        const int count = columns.At(x);
        if (count <= threshold)
            break;
        threshold = std::max(threshold, count - count / 4);
    }
    return x;
}

int CTimeShapes::Cut(TRect& box, const TStaffSample& lines, const TRect& window, int x0, int x1, int& threshold,
                     bool& nearFull) const
{
    const int u = m_u;
    const int h = m_h;
    const TRect r = window.Inflated(0, (h + 4) / 8);
    const TProfile columns = Columns(r.left, r.top, r.right, r.bottom);
    const int peak = columns.max;
    if (peak < r.Height() - h / 8)
        return kNoTime;
    nearFull = peak >= r.Height() - h / 16;
    int xs = columns.origin;
    while (xs < columns.End() && columns.At(xs) != peak)
        ++xs;
    int t = peak / 2;
    int sl = xs;
    while (sl > columns.origin && columns.At(sl) >= t)
        t = std::max(t, 3 * columns.At(sl--) / 4);
    t = peak / 2;
    int sr = xs;
    while (sr < columns.End() && columns.At(sr) >= t)
        t = std::max(t, 3 * columns.At(sr++) / 4);
    threshold = t;
    if (sl <= x1 || sr - sl >= 2 * u)
        return kNoTime;
    const TProfile wide = Columns(sr, r.top, sr + h, r.bottom);
    int r0 = sr + u / 2;
    while (r0 < wide.End() && wide.At(r0) < h / 4)
        ++r0;
    int running = h / 4;
    int r1 = r0;
    while (r1 < wide.End() && wide.At(r1) >= running)
        running = std::max(running, wide.At(r1) - wide.At(r1) / 4), ++r1;
    if (r1 <= r0)
        return kNoTime;
    const int half = (h + 8) / 16;
    const int limit = u + (u + 1) / 2;
    for (const int row : {(lines.Row(0) + lines.Row(1) + 1) / 2, (lines.Row(3) + lines.Row(4) + 1) / 2}) {
        const TProfile band = BandRows(x0, r1, row, half);
        if (band.min >= limit || band.mean >= limit)
            return kNoTime;
    }
    if (!HasEmptyRow(Rows(r0, m_staff.First().Row(1), r1, m_staff.First().Row(3))))
        return kNoTime;
    box = {x0, r.top, r1, r.bottom};
    return kCutTime;
}

int CTimeShapes::Common(TRect& box, const TStaffSample& lines, const TRect& window, int x0, int x1, int threshold) const
{
    const int u = m_u;
    const int h = m_h;
    const TProfile columns = Columns(x1, window.top, x1 + h, window.bottom);
    int t = threshold;
    int c0 = x1 + u / 2;
    while (c0 < columns.End() && columns.At(c0) <= t) {
        t = std::min(t, 2 * columns.At(c0));
        ++c0;
    }
    int c1 = c0;
    while (c1 < columns.End() && columns.At(c1) > t)
        ++c1;
    if (!(x1 > x0 && c1 > c0 && c0 - x1 >= 1 && c0 - x1 <= (h + 2) / 4 && c1 - x0 <= (h + 1) / 2))
        return kNoTime;
    const int half = (h + 8) / 16;
    const auto space = [&](int k) { return (lines.Row(k) + lines.Row(k + 1) + 1) / 2; };
    for (const int row : {space(0), space(3)}) {
        const TProfile band = BandRows(x0, c1, row, half, u);
        if (!HasEmptyRow(band) || band.mean >= u)
            return kNoTime;
    }
    for (const int row : {space(1), space(2)}) {
        const TProfile band = BandRows(x0, c1, row, half, u);
        if (band.min <= u || band.mean <= u)
            return kNoTime;
    }
    const TProfile leftUpper = Columns(x0 - u, space(1) - half, x0 + 2 * u, space(1) + half);
    const TProfile leftLower = BandRows(x0, x0 + u, space(2), half, 2 * u);
    if (leftUpper.max <= half || leftLower.max <= half)
        return kNoTime;
    box = {x0, window.top, c1, window.bottom};
    if (HasEmptyRow(Rows(c1 - 2 * u, lines.Row(1), c1 + u, lines.Row(3))))
        return kCommonTime;
    const TProfile upper = BandRows(c1 - 2 * u, c1 + u, space(1), half);
    const TProfile lower = BandRows(c1 - 2 * u, c1 + u, space(2), half);
    return lower.max < upper.max && lower.mean < upper.mean ? kCommonTime : kNoTime;
}

// A digit of a time signature fills the middle of each space it covers, where an accidental or a note leaves gaps.
bool CTimeShapes::SpacesLookLikeDigits(const TRect& box, const TStaffSample& lines) const
{
    const int u = m_u;
    const int h = m_h;
    const int half = (h + 8) / 16;
    for (const int row : {lines.Row(0) - (h + 4) / 8, lines.Row(4) + (h + 4) / 8})
        if (!HasEmptyRow(BandRows(box.left, box.right, row, half, u)))
            return false;
    const int e = (u + 4) / 8;
    const int t1 = u / 2 - e;
    const int t2 = u - e;
    const int t3 = u / 2 - e + u;
    for (int k = 1; k <= 4; ++k) {
        const int p = k % 2;
        const int row = (lines.Row(k - 1) + lines.Row(k)) / 2;
        const auto passes = [&](int at, bool& onlyFirstFailed) {
            const TProfile band = BandRows(box.left, box.right, at, half, u);
            const bool first = !(t1 >= band.min + p && band.mean <= 2 * u);
            const bool rest = band.mean > t2 && band.max > t3;
            onlyFirstFailed = !first && rest;
            return first && rest;
        };
        bool onlyFirst = false;
        if (passes(row, onlyFirst))
            continue;
        bool ignored = false;
        if (!onlyFirst || !passes(row + (p == 1 ? 1 : -1), ignored))
            return false;
    }
    return true;
}

// The first run of columns above a count, from a column on.
std::pair<int, int> RunAbove(const TProfile& columns, int from, int count)
{
    int start = std::max(from, columns.origin);
    while (start < columns.End() && columns.At(start) <= count)
        ++start;
    int end = start;
    while (end < columns.End() && columns.At(end) > count)
        ++end;
    return {start, end};
}

int CTimeShapes::Digits(TRect& signsEnd) const
{
    const int u = m_u;
    const int h = m_h;
    const TStaffSample lines = m_staff.GetLinesAt(signsEnd.left);
    TRect window{signsEnd.right + 2 * u, lines.Row(0), std::min(signsEnd.right + 2 * h, PageRight()), lines.Row(4)};
    if (window.Width() <= 0)
        return kNoTime;
    const TProfile upper = Columns(window.left, lines.Row(0), window.right, lines.Row(2));
    const TProfile lower = Columns(window.left, lines.Row(2), window.right, lines.Row(4));
    auto [us, ue] = RunAbove(upper, window.left, h / 4);
    auto [ls, le] = RunAbove(lower, window.left, h / 4);
    const TDigitReader reader{m_runs, u};
    for (int guard = 0; guard < 4 * h; ++guard) {
        if (us >= window.right || ls >= window.right)
            return kNoTime;
        if (std::abs(ls - us) >= h / 4) {
            if (ls >= us)
                std::tie(us, ue) = RunAbove(upper, ue + u, h / 4);
            else
                std::tie(ls, le) = RunAbove(lower, le + u, h / 4);
            if (ue >= window.right || le >= window.right)
                return kNoTime;
            continue;
        }
        const int mid = (us + ls) / 2;
        const TProfile glyph =
            Columns(std::max(mid - h / 4, window.left), lines.Row(0), (ue + le) / 2 + h / 2, lines.Row(4));
        const int g = std::max((glyph.min + glyph.mean) / 2, glyph.min + glyph.min / 2);
        int gl = mid;
        while (gl > glyph.origin && glyph.At(gl - 1) > g)
            --gl;
        int gr = mid;
        while (gr < glyph.End() && glyph.At(gr) > g)
            ++gr;
        if (gr - gl < h / 4) {
            const TProfile beyond = Columns(gr, lines.Row(0), gr + 8 * u, lines.Row(4));
            const auto [next, nextEnd] = RunAbove(beyond, gr, g);
            if (next <= gr + 3 * u && nextEnd - next >= h / 8 && nextEnd < gr + 5 * u)
                gr = nextEnd;
            else
                gr += 3 * u;
        }
        window.right = std::max(window.left, gr);
        const TRect candidate{gl, lines.Row(0), gr, lines.Row(4)};
        if (gr - gl >= h / 8 && SpacesLookLikeDigits(candidate, lines)) {
            const int inset = (candidate.Width() + 4) / 8;
            const TProfile core =
                Columns(candidate.left + inset, candidate.top, candidate.right - inset, candidate.bottom);
            if (core.mean >= candidate.Height() - candidate.Height() / 16 || IsBarlineLike(candidate) == 0)
                return kNoTime;
            const TTimeDigits digits = ReadTimeDigits(reader, m_staff, candidate);
            if (!digits)
                return kNoTime;
            signsEnd = candidate;
            return TimeCode(digits.upper, digits.lower);
        }
        std::tie(us, ue) = RunAbove(upper, ue + u, h / 4);
        std::tie(ls, le) = RunAbove(lower, le + u, h / 4);
    }
    return kNoTime;
}

int CTimeShapes::Read(TRect& signsEnd) const
{
    const int u = m_u;
    const int h = m_h;
    if (h < 8)
        return kNoTime;
    TStaffSample lines = m_staff.GetLinesAt(signsEnd.left);
    TRect window{signsEnd.right + 2 * u, lines.Row(1), std::min(signsEnd.right + 2 * h, PageRight()), lines.Row(3)};
    if (window.Width() > 0) {
        const TProfile first = Columns(window.left, window.top, window.right, window.bottom);
        int x0 = window.right;
        for (int x = first.origin; x < first.End(); ++x)
            if (first.At(x) > first.max - first.max / 4) {
                x0 = x;
                break;
            }
        window = {std::max(x0 - h / 4, window.left), 0, x0 + h / 2, 0};
        lines = m_staff.GetLinesAt(window.left);
        window.top = lines.Row(1);
        window.bottom = lines.Row(3);
        const TProfile columns = Columns(window.left, window.top, window.right, window.bottom);
        int threshold = std::min(columns.At(x0) + 1, columns.max - columns.max / 4);
        const int x1 = StrokeEnd(columns, x0, threshold);
        bool nearFull = false;
        TRect box;
        if (const int cut = Cut(box, lines, window, x0, x1, threshold, nearFull); cut != kNoTime) {
            signsEnd = box;
            return cut;
        }
        if (!nearFull) {
            if (const int common = Common(box, lines, window, x0, x1, threshold); common != kNoTime) {
                signsEnd = box;
                return common;
            }
        }
    }
    return Digits(signsEnd);
}

int CTimeShapes::IsBarlineLike(const TRect& box) const
{
    const int u = m_u;
    const int h = m_h;
    const TProfile columns = Columns(box.left - u, box.top, box.right + u, box.bottom);
    const int most = columns.max;
    if (most <= h - h / 8)
        return kNotBarline;
    const auto [s1, e1] = RunAbove(columns, columns.origin, columns.mean);
    const auto [s2, e2] = RunAbove(columns, e1, columns.mean);
    const auto highest = [&](int from, int to) {
        int best = 0;
        for (int x = from; x < to; ++x)
            best = std::max(best, columns.At(x));
        return best;
    };
    const int m1 = highest(s1, e1);
    const int m2 = highest(s2, e2);
    if (e1 - s1 < 1)
        return kNotBarline;
    if (e1 - s1 < u && e2 - s2 < 1 && m1 > most - most / 4)
        return 0;
    if (e2 - s2 < 1 || e2 - s2 >= u + u / 2 || m1 <= most - most / 4 || m2 <= most - most / 4)
        return kNotBarline;
    return 0;
}

// The upright of a cut-time sign reaches beyond the C above and below.
bool CTimeShapes::VerifyCut(const TRect& box, const TStaffSample& lines) const
{
    const int u = m_u;
    const int h = lines.Row(4) - lines.Row(0);
    const TProfile whole = Columns(box.left, box.top, box.right, box.bottom);
    if (whole.counts.empty() || whole.max < lines.Row(3) - lines.Row(0))
        return false;
    const auto maximalRun = [](const TProfile& columns) {
        int start = columns.origin;
        while (start < columns.End() && columns.At(start) != columns.max)
            ++start;
        int end = start;
        while (end < columns.End() && columns.At(end) == columns.max)
            ++end;
        return std::pair{start, end - start};
    };
    const auto [a1, w1] = maximalRun(whole);
    int leftMost = 0;
    for (int x = whole.origin; x < a1; ++x)
        leftMost = std::max(leftMost, whole.At(x));
    if (leftMost < (h + 4) / 4)
        return false;
    const int r = (u + 1) / 2;
    const auto overlaps = [&](int a2, int w2) {
        return (a1 <= a2 && a2 <= a1 + std::max(w1, r)) ||
               (a2 < a1 && a1 <= a2 + std::max(w2, r) && a2 + w2 <= a1 + std::max(w1, r));
    };
    for (const auto& [top, bottom] :
         {std::pair{lines.Row(0) - (h + 4) / 8, lines.Row(2)}, std::pair{lines.Row(2), lines.Row(4) + (h + 4) / 8}}) {
        const TProfile part = Columns(box.left, top, box.right, bottom);
        if (part.max < (h + 8) / 16 || part.max > (h + 1) / 2 + (h + 8) / 16)
            return false;
        const auto [a, w] = maximalRun(part);
        if (!overlaps(a, w))
            return false;
    }
    return true;
}

bool CTimeShapes::VerifyCommon(const TRect& box, const TStaffSample& lines) const
{
    const int u = m_u;
    const int h = lines.Row(4) - lines.Row(0);
    const int s = (h + 8) / 16;
    const int q = (h + 4) / 8;
    const int l0 = lines.Row(0), l1 = lines.Row(1), l2 = lines.Row(2), l3 = lines.Row(3), l4 = lines.Row(4);
    const int shift = (u + 2) / 4;
    if (Rows(box.left, l0 + s, box.right, l1 - s).mean != 0 &&
        Rows(box.left, l0 + s - shift, box.right, l1 - s - shift).mean != 0)
        return false;
    if (const TProfile p = Columns(box.left, l0 + q, box.right, l1); p.max > p.mean + 4)
        return false;
    if (Rows(box.left, l3 + s, box.right, l4 - s).mean != 0)
        return false;
    if (const TProfile p = Columns(box.left, l3, box.right, l4 - q); p.max > p.mean + 4)
        return false;
    if (Rows(box.left, l1 + s, box.right, l3 - s).mean < s)
        return false;
    const int middle = (box.left + box.right) / 2;
    if (const TProfile p = Columns(middle, l2 + s, box.right, l3); p.max < p.mean + 2)
        return false;
    return !HasEmptyRow(Rows(box.left, l1, middle, l2)) && !HasEmptyRow(Rows(box.left, l2, middle, l3));
}

bool CTimeShapes::StartsTime(const TRect& given) const
{
    const int u = m_u;
    const int h = m_h;
    if (h < 8)
        return false;
    const TStaffSample& first = m_staff.First();
    const TRect box{given.left, first.Row(0) + 1, given.right, first.Row(4) - 1};
    const int middle = first.Row(2);
    const TRect window{box.left, box.top, std::min(box.left + h / 4 - (h + 8) / 16, box.right), box.bottom};
    if (window.Width() <= 0)
        return false;
    const int bandHeight = 2 * ((h + 2) / 4);
    struct TBand {
        int inked = 0;
        TProfile columns;
    };
    const auto band = [&](int centre) {
        const TRect rect{window.left, centre - bandHeight / 2, window.right, centre - bandHeight / 2 + bandHeight};
        const TProfile rows = m_runs.RowProjection(rect);
        TBand result;
        result.inked = static_cast<int>(std::ranges::count_if(rows.counts, [](int c) { return c > 0; }));
        result.columns = m_runs.ColumnProjection(rect);
        return result;
    };
    const TBand mid = band(middle);
    const TBand up = band(middle - (h + 1) / 2);
    const TBand down = band(middle + (h + 1) / 2);
    const int full = bandHeight;
    if (full - mid.inked <= u && up.inked < h / 4 - h / 16 && up.inked < up.columns.min + up.columns.mean &&
        down.inked < h / 4 - h / 16 && down.inked < down.columns.min + down.columns.mean) {
        int t = mid.inked / 2 + mid.inked / 16;
        const TProfile& columns = mid.columns;
        int x = columns.origin;
        while (x < columns.End() && columns.At(x) <= t)
            ++x;
        const int s1 = x;
        const int e1 = StrokeEnd(columns, s1, t);
        int s2 = e1;
        while (s2 < columns.End() && columns.At(s2) <= t)
            ++s2;
        const int e2 = StrokeEnd(columns, s2, t);
        const int bound = std::clamp((up.columns.min + down.columns.min) / 2, u + u / 2, 2 * u);
        const int w1 = e1 - s1;
        const int w2 = e2 - s2;
        if (w1 < 1 || w1 > bound || s2 == e1 || (s2 < columns.End() && w2 == 0) || w2 > u + u / 2)
            return true;
    }
    if (full - mid.inked < u && up.inked > (full - u + 1) / 2 && up.inked < (full + 2 * u + 1) / 2 &&
        down.inked > (full - u + 1) / 2 && down.inked < (full + 2 * u + 1) / 2)
        return static_cast<bool>(ReadTimeDigits({m_runs, u}, m_staff, box));

    const int widen = (h + 4) / 8;
    const int halfHeight = (h + 2) / 4 + (h + 4) / 8;
    const TRect strip{window.left - widen, middle - halfHeight, window.right + widen, middle + halfHeight};
    const TProfile columns = m_runs.ColumnProjection(m_runs.ClampRect(strip));
    const auto runAtLeast = [&](int from, int count) {
        int start = std::max(from, columns.origin);
        while (start < columns.End() && columns.At(start) < count)
            ++start;
        int end = start;
        int best = 0;
        while (end < columns.End() && columns.At(end) >= count)
            best = std::max(best, columns.At(end++));
        return std::tuple{start, end, best};
    };
    const auto [s1, e1, m1] = runAtLeast(columns.origin, h / 2);
    const auto [s2, e2, m2] = runAtLeast(e1 + u, h / 2);
    const int stripHeight = strip.Height();
    if (e1 - s1 > 0 && e1 - s1 < 2 * u && columns.max >= stripHeight - (h + 16) / 32) {
        const int shortfall = (h + 8) / 16;
        if (e2 - s2 <= 0 || e2 - s2 >= 2 * u || std::abs(m1 - m2) >= shortfall || stripHeight - m1 >= shortfall ||
            stripHeight - m2 >= shortfall)
            return true;
    }
    int x = (strip.left + strip.right) / 2;
    if (e2 - s1 <= h / 16 + h / 4) {
        const auto [a, b, best] = runAtLeast(columns.origin, columns.max);
        x = (a + b) / 2;
    }
    const int dx = (h + 16) / 32 + (h + 2) / 4;
    const int dy = (h + 8) / 16 + (h + 4) / 8;
    const TProfile around = m_runs.ColumnProjection(m_runs.ClampRect({x - dx, middle - dy, x + dx, middle + dy}));
    const int aroundHeight = 2 * dy;
    int t = std::max({(around.max + 1) / 2, (aroundHeight + 1) / 2, (around.mean + around.max) / 2});
    const auto strokeRun = [&](int from) {
        int start = std::max(from, around.origin);
        while (start < around.End() && around.At(start) <= t)
            ++start;
        int end = start;
        while (end < around.End() && around.At(end) > t) {
            t = std::max(t, around.At(end) - around.At(end + 4) / 8);
            ++end;
        }
        return std::pair{start, end};
    };
    const auto [a1, b1] = strokeRun(around.origin);
    const auto [a2, b2] = strokeRun(b1 + u);
    const int w1 = b1 - a1;
    const int w2 = b2 - a2;
    return w1 > 0 && w2 > 0 && std::abs(w1 - w2) >= u && w1 > u + (u + 1) / 2 && w2 <= u + (u + 1) / 2 && a2 - b1 >= u;
}

} // namespace

int ReadTimeSignature(const TTimeContext& context, TRect& signsEnd)
{
    return CTimeShapes(context).Read(signsEnd);
}

bool VerifyCutTime(const TTimeContext& context, const TRect& box, const TStaffSample& lines)
{
    return CTimeShapes(context).VerifyCut(box, lines);
}

bool VerifyCommonTime(const TTimeContext& context, const TRect& box, const TStaffSample& lines)
{
    return CTimeShapes(context).VerifyCommon(box, lines);
}

bool StartsTimeSignature(const TTimeContext& context, const TRect& box)
{
    return CTimeShapes(context).StartsTime(box);
}

} // namespace notavio
