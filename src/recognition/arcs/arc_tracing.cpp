// Slurs and ties: a thin curved stroke is followed from the ends of its flattest run to its two ends.
#include "recognition/arcs/arche_recognizer.h"

#include "recognition/arcs/arc_thresholds.h"

#include "recognition/locator/symbol_locator.h"
#include "recognition/page/page_state.h"

#include <cstdlib>

namespace notavio {
namespace {

constexpr int kUp = -1;
constexpr int kDown = 1;

struct TArcEnds {
    TPoint left;
    TPoint right;
};

// How far the ends lie from the seed's row, towards the notes: the larger and the smaller of the two.
int LargerRise(const TRect& seed, const TArcEnds& ends, bool below)
{
    const int y = seed.top;
    return below ? std::max(y - ends.left.y, y - ends.right.y) : std::max(ends.left.y - y, ends.right.y - y);
}

int SmallerRise(const TRect& seed, const TArcEnds& ends, bool below)
{
    const int y = seed.top;
    return below ? std::min(y - ends.left.y, y - ends.right.y) : std::min(ends.left.y - y, ends.right.y - y);
}

// An end traced back inside the seed is moved to the seed's own end.
void ClampEnds(const TRect& seed, TArcEnds& ends, bool below)
{
    const int last = seed.right - 1;
    if (below) {
        ends.left.x = std::min(ends.left.x, seed.left);
        ends.right.x = std::max(ends.right.x, last);
        return;
    }
    if (ends.left.x >= seed.left)
        ends.left = {seed.left, seed.top};
    if (ends.right.x <= last)
        ends.right = {last, seed.top};
}

} // namespace

bool CArcheRecognizer::TryArc(const TRect& seed, bool topDown)
{
    if (IsInsideTuplet(seed))
        return false;
    const int cx = (seed.left + seed.right) / 2;
    if (Top(cx) <= seed.top && seed.top <= Bottom(cx)) {
        TRect box = seed;
        if (m_page->locator->HitsClef(box))
            return false;
        return topDown ? TraceInnerArcAbove(seed) : TraceInnerArcBelow(seed);
    }
    if (!IsThinSeed(seed))
        return false;
    return topDown ? TraceOuterArcAbove(seed) : TraceOuterArcBelow(seed);
}

bool CArcheRecognizer::IsThinSeed(const TRect& seed) const
{
    const double step = 1.0 / std::max(seed.Width(), 1);
    const int thick = static_cast<int>(arc_threshold::kThickColumn * Bt());
    double share = 0;
    for (int x = seed.left; x < seed.right; ++x) {
        if (Runs().FindColumnRun(x, seed.top).Length() > thick)
            share += step;
        if (share > arc_threshold::kThickShare)
            return false;
    }
    return true;
}

// The tests that both kinds of tracer share, from the ends to the candidate. False when it is no arc.
bool CArcheRecognizer::ShapeArc(const TRect& seed, TPoint leftEnd, TPoint rightEnd, bool below, CArcheInfo& arc) const
{
    TArcEnds ends{leftEnd, rightEnd};
    ClampEnds(seed, ends, below);
    if (LargerRise(seed, ends, below) < arc_threshold::kLeastBend * Bt())
        return false;
    if (ends.right.x - ends.left.x > m_page->Width() / 2 && SmallerRise(seed, ends, below) < Bt())
        return false;
    if ((seed.left - ends.left.x) + (ends.right.x - (seed.right - 1)) < m_halfHeadWidth)
        return false;

    // The apex's other edge is that of the first thin column from either end of the seed.
    const int y = seed.top;
    const auto edgeFrom = [&](int x, int step) -> std::optional<int> {
        for (; x >= seed.left && x < seed.right; x += step) {
            const TRun run = Runs().FindColumnRun(x, y);
            if (run.Length() < Bt())
                return below ? run.start : run.end;
        }
        return std::nullopt;
    };
    int edge = y;
    for (const auto found : {edgeFrom(seed.left, 1), edgeFrom(seed.right - 1, -1)}) {
        if (found)
            edge = below ? std::min(edge, *found) : std::max(edge, *found);
    }

    arc.apex = below ? TRect{seed.left, edge, seed.right, y} : TRect{seed.left, y, seed.right, edge};
    arc.staff = m_staff;
    arc.kind = std::abs(ends.left.y - ends.right.y) >= Bt() ? ArcheKind::Slur : ArcheKind::Tie;
    arc.below = below;
    arc.leftEnd = ends.left;
    arc.rightEnd = ends.right;
    arc.UpdateBounds();
    return true;
}

bool CArcheRecognizer::FinishInnerArc(CArcheInfo& arc)
{
    if (JoinArc(arc))
        return true;
    if (IsFlatOrFilled(arc))
        return false;
    m_arcs.push_back(std::make_unique<CArcheInfo>(arc));
    return true;
}

bool CArcheRecognizer::FinishOuterArc(CArcheInfo& arc)
{
    if (IsKnownArc(arc) || arc.IsImplausible(m_params) || IsThickArc(arc))
        return false;
    if (FindTuplets() && MakeRoundTuplet(arc))
        return false;
    m_arcs.push_back(std::make_unique<CArcheInfo>(arc));
    return true;
}

bool CArcheRecognizer::TraceInnerArcBelow(const TRect& seed)
{
    if (!IsThinSeed(seed))
        return false;
    const auto left = TraceEnd(seed.left, seed.top, kUp, true, false);
    const auto right = TraceEnd(seed.right - 1, seed.top, kUp, false, false);
    CArcheInfo arc = NewArc();
    return left && right && ShapeArc(seed, *left, *right, true, arc) && FinishInnerArc(arc);
}

// A beam inside the staff gives a seed too, but a thick one.
bool CArcheRecognizer::TraceInnerArcAbove(const TRect& seed)
{
    if (!IsThinSeed(seed))
        return false;
    const auto left = TraceEnd(seed.left, seed.top, kDown, true, false);
    const auto right = TraceEnd(seed.right - 1, seed.top, kDown, false, false);
    CArcheInfo arc = NewArc();
    return left && right && ShapeArc(seed, *left, *right, false, arc) && FinishInnerArc(arc);
}

bool CArcheRecognizer::TraceOuterArcAbove(const TRect& seed)
{
    const auto left = TraceEnd(seed.left, seed.top, kDown, true, true);
    const auto right = TraceEnd(seed.right - 1, seed.top, kDown, false, true);
    CArcheInfo arc = NewArc();
    if (!left || !right || !ShapeArc(seed, *left, *right, false, arc))
        return false;
    arc.staff = ChooseStaff(m_staff, -1, seed.left, (arc.apex.top + arc.apex.bottom) / 2);
    return FinishOuterArc(arc);
}

// Under a staff a stroke that hardly bends may be the line of a pedal mark.
bool CArcheRecognizer::TraceOuterArcBelow(const TRect& seed)
{
    const auto left = TraceEnd(seed.left, seed.top, kUp, true, true);
    const auto right = TraceEnd(seed.right - 1, seed.top, kUp, false, true);
    if (!left || !right)
        return false;
    TArcEnds ends{*left, *right};
    ClampEnds(seed, ends, true);
    if (LargerRise(seed, ends, true) < arc_threshold::kLeastBend * Bt()) {
        TRect line{ends.left.x, std::min(ends.left.y, ends.right.y), ends.right.x, std::max(ends.left.y, ends.right.y)};
        if (line.Height() < S())
            line.top = line.bottom - S();
        if (line.top < 0)
            line = line.Moved(0, -line.top);
        return RegisterPedalLine(line, m_staff);
    }
    CArcheInfo arc = NewArc();
    if (!ShapeArc(seed, ends.left, ends.right, true, arc))
        return false;
    arc.staff = ChooseStaff(m_staff, 1, seed.left, (arc.apex.top + arc.apex.bottom) / 2);
    if (RegisterPedalLine(arc.bounds, arc.staff))
        return false;
    return FinishOuterArc(arc);
}

void CArcheRecognizer::GetFreeBand(int x, int y, int& top, int& bottom) const
{
    const int margin = static_cast<int>(arc_threshold::kStaffMargin * S());
    if (Bottom(x) >= y) {
        top = m_staff == 0 ? 0 : ParamsOf(m_staff - 1).BottomAt(x) + margin;
        bottom = Top(x) - margin;
        return;
    }
    top = Bottom(x) + margin;
    bottom = m_staff == StaffCount() - 1 ? m_page->Height() : ParamsOf(m_staff + 1).TopAt(x) - margin;
}

// An arc between two staves belongs to the one it lies nearer to, by a wide margin in favour of the notes it hangs at.
int CArcheRecognizer::ChooseStaff(int staff, int side, int x, int y) const
{
    const int count = StaffCount();
    if (staff >= 0 && staff < count) {
        const TStaveParams& own = ParamsOf(staff);
        if (side >= 1 && staff >= 1 && y < own.TopAt(x)) {
            const int a = own.TopAt(x) - y;
            const int b = y - ParamsOf(staff - 1).BottomAt(x);
            if (a >= 1 && a > b / 4)
                staff -= 1;
        } else if (side < 0 && staff < count - 1 && y > own.BottomAt(x)) {
            const int a = y - own.BottomAt(x);
            const int b = ParamsOf(staff + 1).TopAt(x) - y;
            if (a > 0 && a > b / 4)
                staff += 1;
        }
    }
    return std::clamp(staff, 0, std::max(count - 1, 0));
}

} // namespace notavio
