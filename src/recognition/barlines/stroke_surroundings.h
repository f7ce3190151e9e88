// What lies around a vertical stroke on a staff. A barline has the same ink, that of the staff lines, on both sides
// and ends at the outer lines; a stem has a head on one side, and a flag or beam at its other end.
#pragma once

#include "recognition/barlines/stroke_profiles.h"

namespace notavio {

// The ink of the lightest column on either side of a stroke, and of the darkest in and beside it.
struct TSideInk {
    int left = 0;
    int right = 0;
    int darkestBeside = 0;
    int stroke = 0;

    int Difference() const { return std::abs(left - right); }
    int Darker() const { return std::max(left, right); }
    int Contrast() const { return stroke - Darker(); }
};

class CStrokeSurroundings {
public:
    // The box has the stroke's columns and the rows of the staff's outer lines.
    CStrokeSurroundings(const TPageState& page, const TStaffLines& staff, const TRect& box)
        : m_page(page), m_staff(staff), m_box(box)
    {
    }

    const TRect& Box() const { return m_box; }
    int Middle() const { return m_box.Center().y; }

    // These take the stroke's columns, widened by the margin, over any rows.
    int MostColumnInk(int margin, int top, int bottom) const;
    bool HasBlankRow(int margin, int top, int bottom) const;
    TSideInk Sides(int reach, int top, int bottom) const;

    // Whether paper follows within about one and a half spaces of the staff.
    bool EndsAbove() const;
    bool EndsBelow() const;
    bool RunsOnBeyondStaff() const;

    // Whether the stroke stands out from the ink beside it in the upper or lower half of the staff.
    bool StandsOutInUpperHalf(int allowedDifference) const;
    bool StandsOutInLowerHalf() const;
    // Whether it gets as far as both outer quarters of the staff.
    bool ReachesOuterQuarters() const;

    // At the staff's right end the lines stop, so the sides cannot be compared; height has to do.
    bool IsAtStaffEnd() const { return std::abs(m_box.right - m_staff.right) < 2 * m_page.shortUnit; }
    bool IsTallEnoughForStaffEnd() const;
    // Whether the sides differ by more than a stray line could account for.
    bool HasInkOnOneSide(const TSideInk& sides) const;

private:
    bool HasBlankRowBeyondStaff(int top, int bottom) const;

    const TPageState& m_page;
    const TStaffLines& m_staff;
    TRect m_box;
};

} // namespace notavio
