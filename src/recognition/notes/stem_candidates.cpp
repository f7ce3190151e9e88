#include "recognition/notes/stem_candidates.h"

#include "recognition/locator/symbol_locator.h"
#include "recognition/page/page_state.h"

#include <climits>

namespace notavio {

namespace {

constexpr int kExtraColumns = 4;
constexpr int kMinWidthLimit = 6;

bool ComesBefore(const TRect& a, const TRect& b)
{
    return a.left != b.left ? a.left > b.left : a.top > b.top;
}

// The stroke that two overlapping boxes both show.
std::optional<TRect> MergeCandidate(const TRect& known, const TRect& box)
{
    if (!known.Intersects(box))
        return std::nullopt;
    const int height = std::max(known.Height(), box.Height());
    if (5 * std::abs(known.top - box.top) < height && 5 * std::abs(known.bottom - box.bottom) < height)
        return known.United(box);
    if (std::abs(known.left - box.left) < 2 && std::abs(known.right - box.right) < 2)
        return TRect{known.left, std::min(known.top, box.top), known.right, std::max(known.bottom, box.bottom)};
    return std::nullopt;
}

// Leaves the longer part of the stroke that lies outside the sign.
void ClipBySign(TRect& box, const TRect& sign)
{
    if (!box.Intersects(sign))
        return;
    if (sign.top - box.top > box.bottom - sign.bottom)
        box.bottom = sign.top;
    else
        box.top = sign.bottom;
}

} // namespace

CStemCandidateFinder::CStemCandidateFinder(const TPageState& page, int staff)
    : m_page(page),
      m_runs(page.runs),
      m_staff(page.staves[staff]),
      m_neighbours(FindStaffNeighbours(page, staff)),
      m_minRise(std::max(1, 4 * m_staff.lineSpacing / 10)),
      m_maxGap(3 * m_staff.lineSpacing / 10),
      m_widthLimit(std::max(kMinWidthLimit, 13 * (m_staff.lineInk / 10 + 2) / 10))
{
}

void CStemCandidateFinder::FindInZones(const TStaffZones& zones)
{
    for (const TRect& zone : {zones.above, zones.staff, zones.below})
        FindInZone(zone);
}

void CStemCandidateFinder::FindInZone(const TRect& zone)
{
    const TProfile columns = m_runs.ColumnProjection(zone);
    for (int i = columns.Size() - 2; i >= 0; --i) {
        if (columns[i + 1] - columns[i] > m_minRise || (i <= 1 && columns[i] > m_minRise))
            FindInColumn(zone.left + i + 1, zone);
    }
}

void CStemCandidateFinder::FindInColumn(int x, const TRect& zone)
{
    for (int row = zone.top; row < zone.bottom;) {
        const TRun span = InkSpan(x, row, m_maxGap);
        if (!span.ink) {
            row = std::max(span.end, row + 1);
            continue;
        }
        TRect box = StrokeExtent(x, span, m_maxGap);
        row = std::max(box.bottom, row) + 2;
        if (box.Height() <= m_staff.lineSpacing)
            continue;
        if (!StrokeWidth(box)) {
            box = StrokeExtent(x, span, 0);
            if (box.Height() <= m_staff.lineSpacing || !StrokeWidth(box))
                continue;
        }
        if (BelongsToStaff(box) && ClipByKnownSigns(box))
            AddCandidate(box);
    }
}

// The ink around a row with its short gaps closed, or the long gap that the row lies in.
TRun CStemCandidateFinder::InkSpan(int x, int row, int maxGap) const
{
    TRun span = m_runs.FindColumnRun(x, row);
    const auto isBridged = [&](const TRun& gap) {
        return gap.Length() <= maxGap && gap.start > 0 && gap.end < m_runs.Height();
    };
    if (!span.ink && !isBridged(span))
        return span;
    if (!span.ink)
        span = m_runs.FindColumnRun(x, span.end);
    for (TRun gap; isBridged(gap = m_runs.FindColumnRun(x, span.start - 1));)
        span.start = m_runs.FindColumnRun(x, gap.start - 1).start;
    for (TRun gap; isBridged(gap = m_runs.FindColumnRun(x, span.end));)
        span.end = m_runs.FindColumnRun(x, gap.end).end;
    return span;
}

// A stroke that leans goes on in the next columns.
TRect CStemCandidateFinder::StrokeExtent(int x, const TRun& span, int maxGap) const
{
    TRect box{x, span.start, x + 1, span.end};
    int middle = box.Center().y;
    for (int column = x; column <= x + kExtraColumns; ++column) {
        const TRun next = InkSpan(column, middle, maxGap);
        if (next.ink) {
            box = box.United({x, next.start, x + 1, next.end});
            middle = (next.start + next.end) / 2;
        }
    }
    return box;
}

bool CStemCandidateFinder::StrokeWidth(TRect& box) const
{
    const auto ink = [&](int x) { return m_runs.CountColumnInk(x, box.top, box.bottom); };
    box.right = box.left + 1;
    while (box.Width() < m_widthLimit && ink(box.right - 1) < ink(box.right) + m_minRise)
        ++box.right;
    while (box.Width() < m_widthLimit && ink(box.left - 1) == box.Height())
        --box.left;
    return box.Width() < m_widthLimit;
}

bool CStemCandidateFinder::BelongsToStaff(const TRect& box) const
{
    const int x = box.Center().x;
    const TStaffSample own = m_staff.GetLinesAt(x);
    if (box.top >= own.Top() && box.bottom <= own.Bottom())
        return true;
    int distance = std::min(own.Top() - box.top, box.bottom - own.Bottom());
    if (box.top >= own.Top())
        distance = box.top - own.Bottom();
    else if (box.bottom <= own.Bottom())
        distance = own.Top() - box.bottom;

    int nearestOther = INT_MAX;
    if (m_neighbours.above) {
        const TStaffSample above = m_neighbours.above->GetLinesAt(x);
        nearestOther = box.top > above.Top() ? box.top - above.Bottom() : above.Top() - box.top;
    }
    if (m_neighbours.below) {
        const TStaffSample below = m_neighbours.below->GetLinesAt(x);
        nearestOther = std::min(nearestOther,
                                box.bottom < below.Bottom() ? below.Top() - box.bottom : box.bottom - below.Bottom());
    }
    return distance <= nearestOther;
}

bool CStemCandidateFinder::ClipByKnownSigns(TRect& box) const
{
    const CSymbolLocator& locator = *m_page.locator;
    if (const auto* frame = locator.guitarFrames.FindIntersecting(box))
        ClipBySign(box, frame->rect);
    if (const auto* clef = locator.clefs.FindIntersecting(box))
        ClipBySign(box, clef->rect);
    return box.Height() > m_staff.lineSpacing;
}

void CStemCandidateFinder::AddCandidate(const TRect& box)
{
    TRect stroke = box;
    auto known = std::ranges::lower_bound(m_candidates, TRect{box.right, INT_MAX, 0, 0}, ComesBefore);
    for (; known != m_candidates.end() && known->left > box.left - m_widthLimit; ++known) {
        if (const auto merged = MergeCandidate(*known, box)) {
            stroke = *merged;
            m_candidates.erase(known);
            break;
        }
    }
    m_candidates.insert(std::ranges::lower_bound(m_candidates, stroke, ComesBefore), stroke);
}

void CStemCandidateFinder::Prune()
{
    for (size_t i = 1; i < m_candidates.size();) {
        if (m_candidates[i].Contains(m_candidates[i - 1]))
            m_candidates.erase(m_candidates.begin() + i - 1);
        else if (m_candidates[i - 1].Contains(m_candidates[i]))
            m_candidates.erase(m_candidates.begin() + i);
        else
            ++i;
    }
}

} // namespace notavio
