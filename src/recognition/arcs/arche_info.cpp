#include "recognition/arcs/arche_info.h"

#include "recognition/arcs/arc_thresholds.h"

#include "recognition/locator/symbol_locator.h"
#include "recognition/page/run_length_image.h"

#include <cmath>
#include <cstdlib>

namespace notavio {
namespace {

double Area(const TRect& rect)
{
    return double(rect.Width()) * rect.Height();
}

// Half the area of both boxes at least.
constexpr double kLargeShare = 0.5;
// An end box this full of ink is a note head or a beam, not a stroke.
constexpr double kFilledDensity = 0.9;
// Pieces of one arc: their apexes lie on rows nearer than this share of the apex height, and their gap is narrower
// than kWidestGap apex heights.
constexpr double kSameRows = 0.2;
constexpr double kWidestGap = 0.3;
// An arc with one end only rises to it at least this steeply (rows per column); a short end more steeply.
constexpr double kLeastEndSlope = 0.4;
constexpr double kLeastShortEndSlope = 0.75;
// Wedges: the share of columns from the open end where the inside is not clear, and the share of the width at the
// apex end within which the legs must meet.
constexpr double kCrescendoUnclear = 0.45;
constexpr double kDecrescendoUnclear = 0.25;
constexpr double kCrescendoApexShare = 0.25;
constexpr double kDecrescendoApexShare = 0.35;

} // namespace

void TArcheLeg::Set(TPoint left, TPoint right)
{
    first = left;
    second = right;
    length = std::hypot(double(right.x - left.x), double(right.y - left.y));
}

int TArcheLeg::RowAt(int x) const
{
    if (first.x == second.x)
        return second.y;
    return second.y + static_cast<int>(double(first.y - second.y) / (first.x - second.x) * (x - second.x));
}

bool BoxesMeet(const TRect& a, const TRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

double SharedArea(const TRect& a, const TRect& b)
{
    if (!BoxesMeet(a, b))
        return 0;
    return double(std::min(a.right, b.right) - std::max(a.left, b.left)) *
           (std::min(a.bottom, b.bottom) - std::max(a.top, b.top));
}

void CArcheInfo::UpdateBounds()
{
    if (below)
        bounds = {leftEnd.x, std::min(leftEnd.y, rightEnd.y), rightEnd.x, apex.bottom};
    else
        bounds = {leftEnd.x, apex.top, rightEnd.x, std::max(leftEnd.y, rightEnd.y)};
}

bool CArcheInfo::IsSame(const CArcheInfo& other) const
{
    return apex == other.apex && kind == other.kind && staff == other.staff;
}

bool CArcheInfo::MergeInto(CArcheInfo& listed) const
{
    if (!BoxesMeet(bounds, listed.bounds))
        return false;
    if (leftEnd == listed.leftEnd || rightEnd == listed.rightEnd)
        return true;
    if (std::abs(LeftExtension()) < 2 || std::abs(RightExtension()) < 2)
        return true;
    if (std::abs(listed.LeftExtension()) < 2 || std::abs(listed.RightExtension()) < 2) {
        listed = *this;
        return true;
    }
    if (below != listed.below) {
        const double shared = SharedArea(bounds, listed.bounds);
        const double a1 = Area(listed.bounds) > 0 ? shared / Area(listed.bounds) : 0;
        const double a2 = Area(bounds) > 0 ? shared / Area(bounds) : 0;
        if (std::max(a1, a2) > kLargeShare) {
            if (a1 > a2)
                listed = *this;
            return true;
        }
    }

    // Pieces of one arc, cut by a staff line or a barline, lie on the same rows.
    const double height = listed.apex.Height();
    const int centre = (apex.top + apex.bottom) / 2;
    const int listedCentre = (listed.apex.top + listed.apex.bottom) / 2;
    if (std::abs(centre - listedCentre) >= kSameRows * height)
        return false;
    if (apex.left >= listed.apex.right && apex.left - listed.apex.right < kWidestGap * height) {
        listed.apex.right = apex.right;
        listed.rightEnd = rightEnd;
        listed.UpdateBounds();
        return true;
    }
    if (apex.right <= listed.apex.left && listed.apex.left - apex.right < kWidestGap * height) {
        listed.apex.left = apex.left;
        listed.leftEnd = leftEnd;
        listed.UpdateBounds();
        return true;
    }
    return false;
}

bool HasFilledEnds(const CRunLengthImage& image, const CArcheInfo& arc)
{
    const TRect leftBox{arc.leftEnd.x, std::min(arc.leftEnd.y, arc.apex.top), arc.apex.left,
                        std::max(arc.leftEnd.y, arc.apex.bottom)};
    const TRect rightBox{arc.apex.right, std::min(arc.rightEnd.y, arc.apex.top), arc.rightEnd.x,
                         std::max(arc.rightEnd.y, arc.apex.bottom)};
    const auto density = [&](const TRect& box) {
        const double area = Area(box);
        return box.Width() < 1 || box.Height() < 1 || area < 1 ? 1.0 : image.CountInk(box) / area;
    };
    return (density(leftBox) + density(rightBox)) / 2 > kFilledDensity;
}

bool CArcheInfo::IsImplausible(const TStaveParams& params) const
{
    const int headWidth = params.hollowWidth.mean;
    const int beam = params.beamThickness.mean;
    if (bounds.Width() > arc_threshold::kWidestFlatShape * headWidth &&
        bounds.Height() <= arc_threshold::kFlatHeight * beam)
        return true;

    // An arc with one end only must rise to it steeply.
    const auto isSteep = [&](TPoint end, int extension) {
        const double rise = std::min(std::abs(end.y - apex.bottom), std::abs(end.y - apex.top));
        return !((extension < headWidth && rise / extension < kLeastShortEndSlope) ||
                 rise / extension < kLeastEndSlope);
    };
    if (LeftExtension() < 1 && RightExtension() >= 1 && !isSteep(rightEnd, RightExtension()))
        return true;
    if (LeftExtension() >= 1 && RightExtension() < 1 && !isSteep(leftEnd, LeftExtension()))
        return true;
    if (LeftExtension() < 1 && RightExtension() < 1)
        return true;

    const auto rise = [&](TPoint end) { return std::max(std::abs(end.y - apex.bottom), std::abs(end.y - apex.top)); };
    if ((RightExtension() > 2 * headWidth && rise(rightEnd) < beam) ||
        (LeftExtension() > 2 * headWidth && rise(leftEnd) < beam))
        return true;
    if (apex.Width() > 3 * headWidth && LeftExtension() + RightExtension() < headWidth)
        return true;
    TRect box = apex;
    if (m_locator && m_locator->HitsGuitarFrame(box))
        return true;
    if (apex.Width() <= LeftExtension() + RightExtension())
        return false;
    return HasFilledEnds(*m_image, *this);
}

bool CArcheInfo::AssignStaff(const TStaveParams& params, int current, int count)
{
    const int cx = (apex.left + apex.right) / 2;
    const int cy = (apex.top + apex.bottom) / 2;
    const int margin = static_cast<int>(arc_threshold::kStaffMargin * params.LineSpacing());
    const auto paramsOf = [&](int index) -> const TStaveParams& { return m_locator->GetStaffStems(index).params; };

    if (params.BottomAt(cx) >= apex.bottom) {
        const int lower = params.TopAt(cx) - margin;
        if (current == 0) {
            if (apex.bottom >= lower)
                return true;
            staff = 0;
            return false;
        }
        const int upper = paramsOf(current - 1).BottomAt(cx) + margin;
        if (apex.top <= upper || apex.bottom >= lower)
            return true;
        staff = std::abs(upper - cy) < std::abs(lower - cy) ? current - 1 : current;
        return false;
    }
    const int upper = params.BottomAt(cx) + margin;
    if (current == count - 1) {
        if (apex.top <= upper)
            return true;
        staff = current;
        return false;
    }
    const int lower = paramsOf(current + 1).TopAt(cx) - margin;
    if (apex.top <= upper || apex.bottom >= lower)
        return true;
    staff = std::abs(upper - cy) >= std::abs(lower - cy) ? current + 1 : current;
    return false;
}

bool CArcheInfo::CheckCrescendoInside(const TStaveParams& params) const
{
    return CheckInside(params, true);
}

bool CArcheInfo::CheckDecrescendoInside(const TStaveParams& params) const
{
    return CheckInside(params, false);
}

// Walks from the open end towards the apex: between the legs there must be paper, and the legs must meet near the
// apex.
bool CArcheInfo::CheckInside(const TStaveParams& params, bool isCrescendo) const
{
    const int headWidth = params.hollowWidth.mean;
    const int beam = params.beamThickness.mean;
    const int width = apex.Width();
    const bool wide = width > 3 * headWidth;
    const int half = beam / 2;
    const double narrow = 2.0 / 3.0 * beam;
    const int step = isCrescendo ? -1 : 1;
    const int first = isCrescendo ? apex.right : apex.left;
    const int last = isCrescendo ? apex.left : apex.right;
    const auto upperAt = [&](int x) { return isCrescendo ? GetLeg1Y(x) : GetLeg2Y(x); };
    const auto lowerAt = [&](int x) { return isCrescendo ? GetLeg2Y(x) : GetLeg1Y(x); };

    int open = 0;
    int filled = 0;
    int sumOpen = 0;
    int sumFilled = 0;
    bool seenGap = false;
    int x = first;
    for (; step < 0 ? x >= last : x <= last; x += step) {
        const int upper = upperAt(x);
        const int lower = lowerAt(x);
        const TRun run = m_image->FindColumnRun(x, (upper + lower) / 2);
        if (seenGap && wide && lower - upper <= narrow && run.ink)
            break;
        if (run.ink) {
            sumOpen += open;
            open = 0;
            if (++filled > headWidth)
                return false;
            continue;
        }
        sumFilled += filled;
        filled = 0;
        if (run.start >= upper - half && run.end <= lower + half)
            seenGap = true;
        else if (++open > headWidth)
            return false;
    }
    const int walked = std::abs(x - first);
    const double badShare = walked > 0 ? double(sumOpen + sumFilled + open + filled) / walked : 1.0;
    if (badShare > (isCrescendo ? kCrescendoUnclear : kDecrescendoUnclear))
        return false;

    for (; (step < 0 ? x >= last : x <= last) && lowerAt(x) - upperAt(x) >= 1; x += step) {
    }
    const double rest = double((x - last) * -step) / std::max(width, 1);
    return rest <= (isCrescendo ? kCrescendoApexShare : kDecrescendoApexShare);
}

} // namespace notavio
