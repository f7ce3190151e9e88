#include "recognition/notes/hollow_head_finder.h"

#include "recognition/notes/line_rows.h"
#include "recognition/notes/stave_params.h"
#include "recognition/page/page_state.h"
#include "recognition/page/shape_moments.h"

#include <cmath>

namespace notavio {
namespace {

constexpr double kSliceHeight = 0.9;
constexpr double kNarrowBox = 1.3;
constexpr int kMaxLedgerSearch = 20;
constexpr int kLowestCode = 117;
constexpr int kHighestCode = 146;
constexpr double kLongestThroughLine = 0.25;
constexpr double kWidestChord = 8;
constexpr double kTallestChord = 12;

} // namespace

CHollowHeadFinder::CHollowHeadFinder(const TPageState& page) : m_page(page), m_runs(page.runs) {}

int CHollowHeadFinder::ColumnHeight(int x, int row) const
{
    const TRun run = m_runs.FindColumnRun(x, row);
    return run.ink ? run.Length() : 0;
}

bool CHollowHeadFinder::FindHeads(const TRect& offered, int staff, const TStaveParams& params)
{
    m_heads.clear();
    if (staff < 0 || staff >= kMaxStaves || staff >= m_page.StaffCount())
        return false;
    m_staff = &m_page.staves[staff];
    m_params = &params;
    m_s = std::max(1, m_staff->lineSpacing);
    // Ten heads of a chord, with their neighbours aside, fill no larger box.
    if (offered.Width() > kWidestChord * m_s || offered.Height() > kTallestChord * m_s)
        return false;

    TRect box = offered;
    while (box.top < box.bottom) {
        const TRun run = m_runs.FindRowRun(box.left, box.top);
        if (run.ink || run.end < box.right)
            break;
        ++box.top;
    }
    // A box lower than a slice is one slice.
    const int slices = std::max(1, static_cast<int>(box.Height() / (kSliceHeight * m_s)));
    const int sliceHeight = box.Height() / slices;
    for (int i = 0; i < slices; ++i) {
        TRect slice{box.left, box.top + i * sliceHeight, box.right, box.top + (i + 1) * sliceHeight};
        if (CheckHead(slice))
            continue;
        if (box.Width() <= 2)
            continue;
        const TProfile columns = m_runs.ColumnProjection(slice);
        for (int x = 0; x < columns.Size(); ++x) {
            if (columns[x] == columns.min) {
                slice.left += x + 1;
                break;
            }
        }
        CheckHead(slice);
    }
    return !m_heads.empty();
}

bool CHollowHeadFinder::CheckHead(TRect box)
{
    if (!AdjustBox(box) || !TestHead(box))
        return false;
    if (static_cast<int>(m_heads.size()) < kMaxHeads) {
        m_heads.push_back({box, PositionCode(box)});
        AddNeighbours(box);
    }
    return true;
}

// The heads of a chord stand a head's width aside and half a head higher or lower.
void CHollowHeadFinder::AddNeighbours(const TRect& head)
{
    const int x1 = head.left;
    const int x2 = head.right;
    const int w = x2 - x1;
    const int hh = head.Height() / 2;
    const int shift = static_cast<int>(0.7 * w);
    const auto tryBoth = [&](int dx, int dy) {
        const TRect beside = dx < 0 ? TRect{2 * x1 - x2, head.top + dy, x1, head.bottom + dy}
                                    : TRect{x2, head.top + dy, 2 * x2 - x1, head.bottom + dy};
        const int offset = dx < 0 ? -shift : shift;
        return CheckHead(beside) || CheckHead({x1 + offset, head.top + dy, x2 + offset, head.bottom + dy});
    };
    tryBoth(-1, hh);
    tryBoth(1, hh);
    if (!tryBoth(1, -hh))
        return;
    tryBoth(-1, -hh);
}

bool CHollowHeadFinder::AdjustBox(TRect& box) const
{
    if (box.Width() < kNarrowBox * m_s)
        box.right = box.left + (m_accepted > 0 ? static_cast<int>(m_meanWidth) : static_cast<int>(2 * m_s));
    TrimRows(box);
    FitColumns(box);
    TrimRows(box);
    ExtendShort(box);
    FitColumns(box);
    return box.Height() > m_s / 2 && box.Width() > m_s / 2;
}

// Rows that are mostly paper at the top and the bottom of the box belong to no head.
void CHollowHeadFinder::TrimRows(TRect& box) const
{
    const int half = box.Width() / 2;
    const auto isOpen = [&](int row) {
        const TRun fromLeft = m_runs.FindRowRun(box.left, row);
        if (!fromLeft.ink && fromLeft.end - box.left > half)
            return true;
        const TRun fromRight = m_runs.FindRowRun(box.right - 1, row);
        return !fromRight.ink && box.right - std::max(fromRight.start, box.left) > half;
    };
    const int middle = (box.top + box.bottom) / 2;
    int top = box.top;
    for (int row = box.top; row < middle; ++row) {
        if (isOpen(row))
            top = row + 1;
    }
    int bottom = box.bottom;
    for (int row = box.bottom - 1; row >= middle; --row) {
        if (isOpen(row))
            bottom = row;
    }
    if (top < bottom) {
        box.top = top;
        box.bottom = bottom;
    }
}

void CHollowHeadFinder::FitColumns(TRect& box) const
{
    if (box.IsEmpty())
        return;
    const int cy = (box.top + box.bottom) / 2;
    const int c = static_cast<int>(std::ceil(0.4 * m_s));
    const double step = std::max(0.1 * m_s, 2.0);
    const auto ink = [&](int x) { return m_runs.IsInk(x, cy); };
    const auto height = [&](int x) { return ColumnHeight(x, cy); };
    int left = box.left;
    int right = box.right - 1;

    for (int tallest = box.Width(); left > 0 && ink(left);) {
        const int h = height(left);
        if (h > tallest || (h == tallest && !(height(left - 1) < tallest)))
            break;
        tallest = h;
        --left;
    }
    while (!ink(left) && left < right)
        ++left;
    while (height(left) <= c && left < right) {
        if (height(left + 1) > height(left) + step && height(left + 2) > height(left + 1) + step)
            break;
        ++left;
    }

    int previous = box.Height();
    for (int flat = 0; right + 1 < m_runs.Width();) {
        const TRun run = m_runs.FindColumnRun(right + 1, cy);
        const int clipped = std::min(run.end, box.bottom) - std::max(run.start, box.top);
        if (!run.ink || clipped > previous)
            break;
        if (clipped < previous || clipped >= 0.5 * m_s) {
            ++right;
            previous = clipped;
            flat = 0;
        } else if (++flat == 4) {
            right -= 4;
            break;
        } else if (height(right + 2) <= previous) {
            ++right;
            previous = height(right + 1);
        } else {
            break;
        }
    }
    ++right;
    while (!ink(right) && right > left)
        --right;
    while (height(right) < 0.4 * m_s && right > left) {
        if (height(right - 1) > height(right) + step && height(right - 2) > height(right - 1) + step)
            break;
        --right;
    }
    box.left = left;
    box.right = right + 1;
}

// A box lower than a line spacing may have cut a head in two; the hole leads on to the rest of the ring.
void CHollowHeadFinder::ExtendShort(TRect& box) const
{
    if (box.Height() >= m_s)
        return;
    // No head is two spaces high, so the ring that the hole leads to ends within them.
    const int lowest = box.top + static_cast<int>(2 * m_s);
    const int highest = box.bottom - static_cast<int>(2 * m_s);
    const auto inside = [&](const TRun& run) { return run.start > box.left && run.end < box.right; };
    TRun previous = m_runs.FindRowRun((box.left + box.right) / 2, box.bottom - 1);
    int added = 0;
    for (TRun run = m_runs.FindRowRun((previous.start + previous.end) / 2, box.bottom);
         !run.ink && inside(run) && box.bottom < lowest;
         run = m_runs.FindRowRun((previous.start + previous.end) / 2, box.bottom)) {
        ++box.bottom;
        ++added;
        previous = run;
    }
    if (added > 0) {
        for (TRun run = m_runs.FindRowRun((previous.start + previous.end) / 2, box.bottom);
             run.ink && inside(run) && box.bottom < lowest;
             run = m_runs.FindRowRun((previous.start + previous.end) / 2, box.bottom)) {
            ++box.bottom;
            previous = run;
        }
    }
    previous = m_runs.FindRowRun((box.left + box.right) / 2, box.top);
    if (box.Height() >= m_s || previous.ink)
        return;
    for (TRun run = m_runs.FindRowRun((previous.start + previous.end) / 2, box.top - 1);
         box.top > std::max(0, highest) && !run.ink && inside(run);
         run = m_runs.FindRowRun((run.start + run.end) / 2, box.top - 1))
        --box.top;
}

void CHollowHeadFinder::FindLineThrough(const TRect& box)
{
    m_lineThrough = false;
    const int h = box.Height();
    if (h < 4)
        return;
    const int middle = (box.top + box.bottom) / 2;
    const auto covers = [&](int row) {
        const TRun run = m_runs.FindRowRun(box.left, row);
        return run.ink && run.start <= box.left && run.end >= box.right;
    };
    for (int i = 0; i < h / 4; ++i) {
        for (const int row : {middle - i, middle + i}) {
            if (!covers(row))
                continue;
            const int direction = row <= middle ? -1 : 1;
            int k = 0;
            while (covers(row + direction * k) && k < h)
                ++k;
            m_lineRow = row + direction * (k / 2);
            m_lineThrough = std::min(m_lineRow - box.top, box.bottom - m_lineRow) >= std::abs(m_lineRow - middle);
            return;
        }
    }
}

CHollowHeadFinder::THole CHollowHeadFinder::HoleRows(const TRect& box) const
{
    THole hole;
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    int extentTop = cy;
    int extentBottom = cy;
    for (int x = cx; x < box.right; ++x) {
        const TRun run = m_runs.FindColumnRun(x, cy);
        if (!run.ink)
            continue;
        int top = std::max(run.start, box.top + 1);
        int bottom = std::min(run.end, box.bottom - 1);
        if (bottom <= top) {
            top = box.top;
            bottom = box.bottom;
        }
        if (top > extentTop && bottom < extentBottom)
            break;
        extentTop = std::min(extentTop, top);
        extentBottom = std::max(extentBottom, bottom);
    }
    int sum = 0;
    int thinLeft = 0;
    for (int row = extentTop; row < extentBottom; ++row) {
        const TRun run = m_runs.FindRowRun(cx, row);
        if (run.ink)
            continue;
        hole.width = std::max(hole.width, run.Length());
        sum += run.Length();
        const TRun side = m_runs.FindRowRun(run.start - 1, row);
        thinLeft += side.ink && side.Length() < 5 ? 1 : 0;
    }
    hole.meanWidth = extentBottom > extentTop ? sum / (extentBottom - extentTop) : 0;
    if (thinLeft > 5)
        hole.width = 0;
    return hole;
}

void CHollowHeadFinder::HoleColumns(const TRect& box, THole& hole) const
{
    const int cx = (box.left + box.right) / 2;
    int row = (box.top + box.bottom) / 2;
    while (row < box.bottom && m_runs.IsInk(cx, row))
        ++row;
    hole.height = 0;
    hole.roughness = 0;
    if (row >= box.bottom)
        return;
    const TRun paper = m_runs.FindRowRun(cx, row);
    int previousStart = box.top;
    int rises = 0;
    for (int x = paper.start; x < paper.end; ++x) {
        const TRun run = m_runs.FindColumnRun(x, row);
        const int start = std::max(run.start, box.top);
        const int end = std::min(run.end, box.bottom);
        if (!run.ink)
            hole.height = std::max(hole.height, end - start);
        rises += start < previousStart ? 1 : 0;
        previousStart = start;
    }
    hole.roughness = paper.Length() > 0 ? double(rises) / paper.Length() : 0;
}

bool CHollowHeadFinder::MeasureHole(const TRect& box, THole& hole) const
{
    const int cx = (box.left + box.right) / 2;
    for (const int row : {box.top + 1, box.bottom - 2}) {
        const TRun run = m_runs.FindRowRun(cx, row);
        if (!run.ink && run.start > box.left && run.end < box.right && run.Length() > 0.4 * box.Width())
            return false;
    }
    if (!m_lineThrough) {
        hole = HoleRows(box);
        HoleColumns(box, hole);
        return true;
    }
    // The line cuts the hole in two; each half is measured on its own.
    const int thickest = std::max(9, m_staff->lineInk / 5 + 2);
    const TRun line = m_runs.FindColumnRun(cx, m_lineRow);
    const int lineTop = line.ink && line.Length() <= thickest ? line.start : m_lineRow;
    const int lineBottom = line.ink && line.Length() <= thickest ? line.end : m_lineRow + 1;
    hole = {};
    int halves = 0;
    for (const TRect& half :
         {TRect{box.left, box.top, box.right, lineTop}, TRect{box.left, lineBottom, box.right, box.bottom}}) {
        if (half.Height() < 2)
            return false;
        THole part = HoleRows(half);
        HoleColumns(half, part);
        if (part.height == 0 || part.height > 0.8 * m_s)
            return false;
        hole.width = std::max(hole.width, part.width);
        hole.height += part.height;
        hole.meanWidth = std::max(hole.meanWidth, part.meanWidth);
        if (part.height >= 0.3 * m_s)
            hole.roughness = std::max(hole.roughness, part.roughness);
        ++halves;
    }
    if (halves == 2)
        hole.height += lineBottom - lineTop;
    return true;
}

int CHollowHeadFinder::CountCrossings(const TRect& box) const
{
    const int tall = static_cast<int>(0.2 * m_s);
    const int cx = (box.left + box.right) / 2;
    const int middle = (box.top + box.bottom) / 2;
    int most = 0;
    for (const int row : {(middle + box.top) / 2, middle, (middle + box.bottom) / 2}) {
        const bool isMiddle = row == middle;
        int count = 0;
        for (int x = box.left; x < box.right;) {
            const TRun run = m_runs.FindRowRun(x, row);
            x = std::max(x + 1, run.end);
            if (!run.ink)
                continue;
            const int centre = (run.start + run.end) / 2;
            const bool tallAtCentre = ColumnHeight(centre, row) > tall;
            const bool counts =
                isMiddle ? run.Length() > 2 && (!m_lineThrough || tallAtCentre) : run.Length() > 2 || tallAtCentre;
            if (!counts)
                continue;
            ++count;
            if (isMiddle) {
                const int edge = run.start <= cx ? run.start : run.end;
                const int toCentre = std::abs(edge - cx);
                if (std::abs(edge - box.left) > toCentre && std::abs(box.right - edge) > toCentre)
                    count = 9;
            }
        }
        most = std::max(most, count);
        if (count >= 3)
            break;
    }
    return most;
}

int CHollowHeadFinder::PositionCode(const TRect& box) const
{
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    const TStaffSample lines = m_staff->GetLinesAt(cx);
    const int top = lines.Top();
    const int bottom = lines.Bottom();
    const double q = (bottom - cy) / (m_s / 2);
    const int n = static_cast<int>(q) + (q - std::trunc(q) > 0.5 ? 1 : 0);
    const bool even = n % 2 == 0;
    if (even == m_lineThrough)
        return kBottomLinePosition + n;
    if (top - m_s / 2 < cy && cy < bottom + m_s / 2) {
        if (m_lineThrough) {
            for (int k = 0; k < 5; ++k) {
                if (std::abs(lines.Row(k) - cy) < m_s / 2)
                    return kBottomLinePosition + 2 * (4 - k);
            }
        } else {
            for (int k = 0; k < 4; ++k) {
                if (lines.Row(k) < cy && cy < lines.Row(k + 1))
                    return kBottomLinePosition + 7 - 2 * k;
            }
        }
    }
    return kBottomLinePosition + n - 1;
}

bool CHollowHeadFinder::CheckLedgerLines(const TRect& box, int code) const
{
    if (code >= kBottomLinePosition - 1 && code <= kTopLinePosition + 1)
        return true;
    const TStaffSample lines = m_staff->GetLinesAt((box.left + box.right) / 2);
    const bool above = code > kTopLinePosition;
    const int expected = above ? (code - kTopLinePosition) / 2 : (kBottomLinePosition - code) / 2;
    const int margin = box.Width() / 10;
    const TRect strip = above ? TRect{box.left - margin, static_cast<int>(box.top + 0.3 * m_s), box.right + margin,
                                      static_cast<int>(lines.Top() - m_s / 2)}
                              : TRect{box.left - margin, static_cast<int>(lines.Bottom() + m_s / 2), box.right + margin,
                                      static_cast<int>(box.bottom - 0.3 * m_s)};
    const int found = FindLineRows(strip, lines, std::min(expected + 2, kMaxLedgerSearch), {}, *m_params).ledgerCount;
    return found > 0 && found == expected;
}

bool CHollowHeadFinder::TestHead(const TRect& box)
{
    FindLineThrough(box);
    for (int row = box.top + 1; row < box.bottom - 1; ++row) {
        if (m_runs.CountRowInk(row, box.left, box.right) == 0)
            return false;
    }
    THole hole;
    if (!MeasureHole(box, hole))
        return false;
    const int code = PositionCode(box);
    for (const TFoundHead& head : m_heads) {
        if (head.position == code)
            return false;
    }
    if (code < kLowestCode || code >= kHighestCode || CountCrossings(box) >= 3)
        return false;
    const double s = m_s;
    const double holeHeight = hole.height / s;
    const double holeWidth = hole.width / s;
    const double width = box.Width() / s;
    const double height = box.Height() / s;
    if (holeHeight <= 0.49 || holeHeight >= 1.01 || (!m_lineThrough && hole.meanWidth < 4) || hole.roughness >= 0.4 ||
        holeWidth <= 0.24 || holeWidth >= 0.91 || width <= (m_lineThrough ? 1.29 : 1.32) || width >= 2.51 ||
        height <= 0.49 || height >= 1.51)
        return false;

    CShapeMoments moments(m_runs);
    moments.Compute(box);
    const double m1 = moments.GetInvariant1();
    const double m2 = moments.GetInvariant2Sqrt();
    // Heads of some faces are longer: with a line through them they reach kLongestThroughLine.
    const bool shaped = m_lineThrough ? m1 > 0.24 && m1 < 0.37 && m2 > 0.06 && m2 < kLongestThroughLine
                                      : m1 > 0.31 && m1 < 0.422 && m2 > 0.02 && m2 < 0.236;
    if (!shaped || !CheckLedgerLines(box, code))
        return false;
    m_meanHeight = m_meanHeight * m_accepted / (m_accepted + 1) + double(box.Height()) / (m_accepted + 1);
    m_meanWidth = m_meanWidth * m_accepted / (m_accepted + 1) + double(box.Width()) / (m_accepted + 1);
    ++m_accepted;
    return true;
}

} // namespace notavio
