// The tests of a stroke that stands where the pieces in a system's gaps say that a barline should be.
#pragma once

#include "recognition/page/page_state.h"

namespace notavio {

// For a staff whose barlines do not reach into a gap: whether the stroke stands as free as a barline does. The box has
// the rows of the staff's outer lines.
bool TestBarlineSurroundings(const TPageState& page, const TStaffLines& staff, const TRect& box);

// How a stroke ends, against how the barlines of its staff should.
class CBarlineEnds {
public:
    // A stroke is excused from being clean when it closes the staff or is the second of a pair.
    CBarlineEnds(const TPageState& page, const TStaffLines& staff, const TRect& box, bool isExcused)
        : m_page(page), m_staff(staff), m_box(box), m_isExcused(isExcused)
    {
    }

    bool RunsOnAbove() const;
    bool RunsOnBelow() const;
    // Whether it goes on into the gaps that have barlines, and stops at the others.
    bool EndsRightly() const;
    bool IsTallButRagged() const;
    bool IsFaint() const;

private:
    enum Direction { Up = -1, Down = 1 };

    TProfile Columns(int above, int below) const;
    bool IsCleanThroughout(int above, int below) const;
    TRect Beyond(Direction direction, int from, int to, int margin) const;
    bool IsBlankBeyond(Direction direction) const;
    bool EndsCleanly() const;
    bool EndsAcceptably(Direction direction) const;

    const TPageState& m_page;
    const TStaffLines& m_staff;
    const TRect m_box;
    const bool m_isExcused;
    const int m_unit = m_page.shortUnit;
    const int m_spacing = m_staff.lineSpacing;
};

} // namespace notavio
