#include "recognition/marks/dynamics_matcher.h"

#include "recognition/locator/symbol_locator.h"
#include "recognition/marks/nearest_staff.h"
#include "recognition/page/page_state.h"
#include "recognition/page/shape_moments.h"

#include <string>

namespace notavio {
namespace {

constexpr double kReachFromStaves = 4;
constexpr double kGrowthLimit = 4;
constexpr double kWideGrowthLimit =
    7; // Four letters in a row are as wide as six spaces. // Four letters in a row are as wide as six spaces.
constexpr double kThinStroke = 0.2;

} // namespace

CDynamicsMatcher::CDynamicsMatcher(TPageState& page) : m_page(page), m_marks(page.locator->marks) {}

bool CDynamicsMatcher::IsColumnClear(int column, const TRect& box) const
{
    const TRun run = m_page.runs.FindColumnRun(column, box.top);
    return !run.ink && run.start <= box.top && run.end >= box.bottom;
}

bool CDynamicsMatcher::IsRowClear(int row, const TRect& box) const
{
    const TRun run = m_page.runs.FindRowRun(box.left, row);
    return !run.ink && run.start <= box.left && run.end >= box.right;
}

// A thin stroke above the box, such as a hairpin or a slur, does not make it grow.
bool CDynamicsMatcher::GrowTop(TRect& box, double s, int limit) const
{
    while (box.top > 0 && !IsRowClear(box.top - 1, box)) {
        const int row = box.top - 1;
        TRun ink = m_page.runs.FindRowRun(box.left, row);
        if (!ink.ink)
            ink = m_page.runs.FindRowRun(ink.end, row);
        if (ink.Length() < kThinStroke * s && m_page.runs.FindRowRun(ink.end, row).end >= box.right)
            return true;
        --box.top;
        if (box.Height() > limit)
            return false;
    }
    return true;
}

// Most marks fit within the narrow limit; only what would grow beyond it is tried again with the wide one, so that
// nothing else joins the common marks.
bool CDynamicsMatcher::FitBox(TRect& box, int staff) const
{
    TRect wide = box;
    if (FitBoxWithin(box, staff, kGrowthLimit))
        return true;
    if (!FitBoxWithin(wide, staff, kWideGrowthLimit))
        return false;
    box = wide;
    return true;
}

bool CDynamicsMatcher::FitBoxWithin(TRect& box, int staff, double growthLimit) const
{
    const std::vector<TStaffLines>& staves = m_page.staves;
    const int centre = (box.left + box.right) / 2;
    const TStaffLines& first = staves.front();
    const TStaffLines& last = staves.back();
    if (first.GetLinesAt(centre).Top() - box.bottom > kReachFromStaves * first.lineSpacing ||
        box.top - last.GetLinesAt(centre).Bottom() > kReachFromStaves * last.lineSpacing)
        return false;
    const double s = staves[staff].lineSpacing;
    const int limit = static_cast<int>(growthLimit * s);
    const int width = m_page.Width();
    const int height = m_page.Height();

    const auto growRight = [&] {
        while (box.right < width && !IsColumnClear(box.right, box)) {
            if (++box.right - box.left > limit)
                return false;
        }
        return true;
    };
    while (IsColumnClear(box.left, box)) {
        if (++box.left >= box.right)
            return false;
    }
    if (!growRight())
        return false;
    while (box.left > 0 && !IsColumnClear(box.left - 1, box)) {
        if (box.right - --box.left > limit)
            return false;
    }
    while (box.bottom < height && !IsRowClear(box.bottom, box)) {
        if (++box.bottom - box.top > limit)
            return false;
    }
    if (!GrowTop(box, s, limit))
        return false;

    const int bottomLine = staves[staff].GetLinesAt((box.left + box.right) / 2).Bottom();
    if (box.top < bottomLine && box.bottom > bottomLine)
        return false;

    // A separate blob above the mark is left out.
    const TProfile rows = m_page.runs.RowProjection(box);
    for (int index = rows.Size() / 2 - 1; index >= 0; --index) {
        if (rows[index] == 0) {
            box.top += index;
            break;
        }
    }
    while (box.top < box.bottom - 1 && IsRowClear(box.top, box))
        ++box.top;
    while (box.bottom - 1 > box.top && IsRowClear(box.bottom - 1, box))
        --box.bottom;
    if (!growRight())
        return false;
    while (IsColumnClear(box.right - 1, box)) {
        if (--box.right <= box.left)
            return false;
    }
    if (!GrowTop(box, s, limit))
        return false;
    return box.Height() >= s;
}

void CDynamicsMatcher::ComputeFeatures(const TRect& box)
{
    m_features = {};
    CShapeMoments moments(m_page.runs);
    moments.Compute(box);
    m_features.ink = moments.InkCount();
    if (box.Width() < 2 || box.Height() < 2 || moments.InkCount() == 0)
        return;
    const double invariants[] = {moments.GetInvariant1(), moments.GetInvariant2Sqrt(), moments.GetInvariant3(),
                                 moments.GetInvariant4(), moments.GetInvariant5(),     moments.GetInvariant6()};
    for (size_t k = 0; k < m_features.moments.size(); ++k)
        m_features.moments[k] = static_cast<int>(invariants[k] * 1000.0);
}

bool CDynamicsMatcher::IsKnown(TRect& box) const
{
    for (const CSymbol* candidate : m_marks.All()) {
        if (candidate->FindMeetingItem(box) >= 0)
            return true;
    }
    return false;
}

void CDynamicsMatcher::Score(std::initializer_list<CSymbol*> candidates, const TRect& box, int staff, TBest& best) const
{
    const TShapeContext context{m_page.runs, m_page.staves, staff, double(m_page.staves[staff].lineSpacing),
                                m_features};
    for (CSymbol* candidate : candidates) {
        const int score = candidate->MatchShape(box, context);
        if (score >= 0 && score < best.score)
            best = {candidate, score};
    }
}

// A p may be the last letter of pp, mp or fp whose first letter came apart from it.
bool CDynamicsMatcher::TryTwoLetters(const TRect& box, int staff)
{
    TRect wider{2 * box.left - box.right, box.top, box.right, box.bottom};
    if (!FitBox(wider, staff))
        return false;
    CDynamicsMatcher measure(m_page);
    measure.ComputeFeatures(wider);
    TBest best;
    measure.Score({&m_marks.pp, &m_marks.mp, &m_marks.fp}, wider, staff, best);
    if (!best.candidate)
        return false;
    best.candidate->AddBox(staff, wider);
    return true;
}

bool CDynamicsMatcher::Try(TRect& box, int staff)
{
    ++m_trials;
    if (m_seen.ContainsBox(box, staff)) {
        ++m_repeats;
        return false;
    }
    if (IsKnown(box))
        return false;
    TRect fitted = box;
    if (!FitBox(fitted, staff)) {
        m_seen.AddBox(staff, fitted);
        return false;
    }
    if (IsKnown(fitted))
        return false;
    m_seen.AddBox(staff, fitted);
    // The piece offered may have been a letter's tail, nearer to another staff than the whole mark. The middle of the
    // ink, which thin tails hardly move, tells where the mark stands.
    const TProfile rows = m_page.runs.RowProjection(fitted);
    long long weighted = 0;
    for (int index = 0; index < rows.Size(); ++index)
        weighted += static_cast<long long>(index) * rows[index];
    const int inkRow = fitted.top + static_cast<int>(weighted / std::max(1, rows.Sum()));
    staff = NearestStaff(m_page.staves, TPoint{(fitted.left + fitted.right) / 2, inkRow});
    ComputeFeatures(fitted);

    TBest best;
    Score({&m_marks.pppp, &m_marks.ppp, &m_marks.pp, &m_marks.p}, fitted, staff, best);
    if (best.candidate == &m_marks.p && TryTwoLetters(fitted, staff))
        return true;
    Score({&m_marks.mp, &m_marks.fp, &m_marks.mf, &m_marks.f, &m_marks.ff, &m_marks.fff, &m_marks.ffff, &m_marks.sf,
           &m_marks.sfz},
          fitted, staff, best);
    if (m_page.options.findPedals)
        Score({&m_marks.ped, &m_marks.star}, fitted, staff, best);
    if (!best.candidate)
        return false;
    best.candidate->AddBox(staff, fitted);
    m_page.findings.AddBox("dynamics", fitted, FindingColor::Purple, std::to_string(best.candidate->MarkCode()));
    return true;
}

} // namespace notavio
