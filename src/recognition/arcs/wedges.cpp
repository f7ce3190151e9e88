// Crescendo and decrescendo wedges: two thin straight legs that meet at one end. The seed is the upper end of the
// upper leg, where a nearly flat leg gives a long run.
#include "recognition/arcs/arche_recognizer.h"

#include "recognition/page/page_state.h"

#include <cstdlib>

namespace notavio {
namespace {

// The legs may differ in length by this share of the shorter one, or by a head width.
constexpr double kLegLengthTolerance = 0.4;
// Head widths by which a leg's edge may wander from row to row and still count as not moving.
constexpr double kLegWander = 0.2;
// Beam thicknesses from the apex within which the lower leg must start.
constexpr double kLowerLegReach = 0.8;
// The legs part at the open end by this share of the staff's line thicknesses added up, at least.
constexpr double kLeastOpening = 0.6;
// How many rows a leg traced along its left edge may stay on its columns, in beam thicknesses; along its right edge
// it is half a beam thickness.
constexpr double kLongestStillLeg = 0.6;

bool LegsMatch(double a, double b, int headWidth)
{
    return std::abs(a - b) <= std::max<double>(headWidth, kLegLengthTolerance * std::min(a, b));
}

// How long a leg stays on the same columns: a leg that stops moving sideways is no leg but a vertical stroke.
class CLegSteadiness {
public:
    CLegSteadiness(int tolerance, double longestStill) : m_tolerance(tolerance), m_longestStill(longestStill) {}

    // False when the run of the new row shows that the stroke is no leg.
    bool Accept(TRun previous, TRun next)
    {
        if (Moved(previous, next)) {
            m_count = 0;
        } else if (m_count == 0) {
            m_reference = previous;
            m_count = 1;
        } else if (Moved(m_reference, next)) {
            m_count = 0;
        } else {
            ++m_count;
            const bool still = std::abs(m_reference.end - next.end) < m_tolerance &&
                               std::abs(m_reference.start - next.start) < m_tolerance;
            if ((next.Length() < 2 * m_tolerance && still) || m_count > m_longestStill)
                return false;
        }
        return true;
    }

private:
    bool Moved(TRun from, TRun to) const
    {
        return std::abs(from.end - to.end) >= m_tolerance && std::abs(from.start - to.start) >= m_tolerance;
    }

    int m_tolerance;
    double m_longestStill;
    int m_count = 0;
    TRun m_reference;
};

} // namespace

// Keeps to the left edge of a stroke that runs down to the left, one row at a time.
bool CArcheRecognizer::TraceLegDownLeft(TPoint& start, TPoint second) const
{
    const int tolerance = static_cast<int>(kLegWander * H());
    int left = start.x;
    int previousEnd = second.x;
    const TRun first = Runs().FindRowRun(start.x, start.y);
    if (first.ink) {
        left = first.start;
        previousEnd = first.end;
    }
    CLegSteadiness steadiness(tolerance, kLongestStillLeg * Bt());
    while (start.y + 1 < Runs().Height()) {
        const int row = start.y + 1;
        const TRun below = Runs().FindRowRun(left, row);
        int newStart = below.start;
        int newEnd = below.end;
        if (!below.ink) {
            if (below.end - left >= tolerance || below.end >= Runs().Width())
                break;
            const TRun next = Runs().FindRowRun(below.end, row);
            newStart = next.start;
            newEnd = next.end;
        } else {
            const TRun gap = Runs().FindRowRun(below.start - 1, row);
            if (!gap.ink && gap.Length() < tolerance && gap.start > 0)
                newStart = Runs().FindRowRun(gap.start - 1, row).start;
        }

        if (!steadiness.Accept({left, previousEnd, true}, {newStart, newEnd, true}))
            return false;
        start = {newStart, row};
        left = newStart;
        previousEnd = newEnd;
    }
    return start.y != second.y;
}

// The mirror, keeping to the right edge; the end point's column is the stroke's last pixel.
bool CArcheRecognizer::TraceLegDownRight(TPoint first, TPoint& end) const
{
    const int tolerance = static_cast<int>(kLegWander * H());
    int previousStart = first.x;
    int previousEnd = end.x;
    CLegSteadiness steadiness(tolerance, Bt() / 2);
    while (end.y + 1 < Runs().Height()) {
        const int row = end.y + 1;
        const TRun below = Runs().FindRowRun(previousEnd - 1, row);
        int newStart = below.start;
        int newEnd = below.end;
        if (!below.ink) {
            if (previousEnd - below.start + 1 >= tolerance || below.start <= 0)
                break;
            const TRun next = Runs().FindRowRun(below.start - 1, row);
            newStart = next.start;
            newEnd = next.end;
        } else {
            const TRun gap = Runs().FindRowRun(below.end, row);
            if (!gap.ink && gap.Length() < tolerance && gap.end < Runs().Width())
                newEnd = Runs().FindRowRun(gap.end, row).end;
        }

        if (!steadiness.Accept({previousStart, previousEnd, true}, {newStart, newEnd, true}))
            return false;
        end = {newEnd - 1, row};
        previousStart = newStart;
        previousEnd = newEnd;
    }
    return end.y != first.y;
}

// The lower leg of a wedge that opens to the right or to the left, from its run on a row; the leg runs from its
// start on that row to where the tracer ends.
std::optional<TArcheLeg> CArcheRecognizer::TraceLowerLeg(TPoint start, TRun run, bool opensRight) const
{
    TArcheLeg leg;
    if (opensRight) {
        TPoint end{run.end, start.y};
        if (!TraceLegDownRight(start, end))
            return std::nullopt;
        leg.Set(start, end);
    } else {
        TPoint from{run.start, start.y};
        if (!TraceLegDownLeft(from, start))
            return std::nullopt;
        leg.Set(from, start);
    }
    return leg;
}

// The lower leg starts in the rows of the apex; where the legs have run together, two rows under it.
std::optional<TArcheLeg> CArcheRecognizer::FindLowerLeg(TPoint apex, bool opensRight, bool mayStartUnder) const
{
    const TRun apexColumn = Runs().FindColumnRun(apex.x, apex.y);
    std::optional<TArcheLeg> best;
    int widest = -1;
    for (int r = apexColumn.start; r < apexColumn.end && std::abs(apex.y - r) <= kLowerLegReach * Bt(); ++r) {
        const TRun run = Runs().FindRowRun(apex.x, r);
        const std::optional<TArcheLeg> leg = run.ink ? TraceLowerLeg({apex.x, r}, run, opensRight) : std::nullopt;
        const int width = leg ? std::abs(leg->second.x - leg->first.x) : -1;
        if (width > widest) {
            widest = width;
            best = leg;
        }
    }
    if (best || apexColumn.end - apex.y > 1 || !mayStartUnder)
        return best;

    const int r = apex.y + 2;
    TRun run = Runs().FindRowRun(apex.x, r);
    if ((opensRight ? run.end - apex.x : apex.x - run.start) > H())
        return std::nullopt;
    if (!run.ink)
        run = Runs().FindRowRun(opensRight ? run.end : run.start - 1, r);
    return TraceLowerLeg(opensRight ? TPoint{run.start, r} : TPoint{apex.x, r}, run, opensRight);
}

bool CArcheRecognizer::TryCrescendo(const TRect& seed)
{
    const int cx = (seed.left + seed.right) / 2;
    if (Top(cx) < seed.bottom && seed.bottom < Bottom(cx))
        return false;
    TPoint apex{seed.left, seed.top};
    if (!TraceLegDownLeft(apex, {seed.right, seed.bottom}))
        return false;
    CArcheInfo wedge = NewArc();
    wedge.leg1.Set(apex, {seed.right, seed.bottom});
    if (apex.y - seed.top < 1 || seed.right - apex.x < 2 * H())
        return false;

    const std::optional<TArcheLeg> lower = FindLowerLeg(apex, true, seed.right - apex.x > 3 * H());
    if (!lower)
        return false;
    wedge.leg2 = *lower;

    const int openEnd = std::min(seed.right, wedge.leg2.second.x);
    if (openEnd - apex.x < 2 * H())
        return false;
    const int upperRow = wedge.GetLeg1Y(openEnd);
    const int lowerRow = wedge.GetLeg2Y(openEnd);
    if (lowerRow - upperRow < kLeastOpening * T())
        return false;
    wedge.apex = {apex.x, upperRow, openEnd, lowerRow};
    if (wedge.AssignStaff(m_params, m_staff, StaffCount()))
        return false;
    if (!LegsMatch(wedge.leg1.length, wedge.leg2.length, H()) || !wedge.CheckCrescendoInside(m_params))
        return false;
    wedge.kind = ArcheKind::Crescendo;
    wedge.bounds = wedge.apex;
    m_arcs.push_back(std::make_unique<CArcheInfo>(wedge));
    return true;
}

bool CArcheRecognizer::TryDecrescendo(const TRect& seed)
{
    const int cx = (seed.left + seed.right) / 2;
    if (Top(cx) < seed.bottom && seed.bottom < Bottom(cx))
        return false;
    TPoint apex{seed.right, seed.bottom};
    if (!TraceLegDownRight({seed.left, seed.top}, apex))
        return false;
    CArcheInfo wedge = NewArc();
    wedge.leg2.Set({seed.left, seed.top}, apex);
    if (apex.y - seed.top < 1 || apex.x - seed.left < 2 * H())
        return false;

    const std::optional<TArcheLeg> lower = FindLowerLeg(apex, false, true);
    if (!lower)
        return false;
    wedge.leg1 = *lower;

    const int openEnd = std::max(seed.left, wedge.leg1.first.x);
    if (apex.x - openEnd < 2 * H())
        return false;
    const int lowerRow = wedge.GetLeg1Y(openEnd);
    const int upperRow = wedge.GetLeg2Y(openEnd);
    if (lowerRow - upperRow < kLeastOpening * T())
        return false;
    if (!LegsMatch(wedge.leg1.length, wedge.leg2.length, H()))
        return false;
    wedge.apex = {openEnd, upperRow, apex.x, lowerRow};
    if (wedge.AssignStaff(m_params, m_staff, StaffCount()) || !wedge.CheckDecrescendoInside(m_params))
        return false;
    wedge.kind = ArcheKind::Decrescendo;
    wedge.bounds = wedge.apex;
    for (const auto& listed : m_arcs) {
        if (listed->IsSame(wedge))
            return true;
    }
    m_arcs.push_back(std::make_unique<CArcheInfo>(wedge));
    return true;
}

// Of two wedges of one kind that share at least half of each box, the smaller is not made; of two alike, the first.
bool CArcheRecognizer::IsDuplicateHairpin(int index) const
{
    const CArcheInfo& wedge = *m_arcs[index];
    if (!wedge.IsHairpin())
        return false;
    const auto area = [](const TRect& r) { return double(r.Width()) * r.Height(); };
    for (int j = 0; j < std::ssize(m_arcs); ++j) {
        const CArcheInfo& other = *m_arcs[j];
        if (j == index || other.kind != wedge.kind || !BoxesMeet(wedge.apex, other.apex))
            continue;
        const double shared = SharedArea(wedge.apex, other.apex);
        if (area(wedge.apex) > 2 * shared || area(other.apex) > 2 * shared)
            continue;
        if (area(wedge.apex) < area(other.apex) || (area(wedge.apex) == area(other.apex) && j < index))
            return true;
    }
    return false;
}

} // namespace notavio
