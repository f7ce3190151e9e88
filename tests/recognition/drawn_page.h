// Pages drawn from rectangles, for tests of the stages that need no engraved symbols. The size is A4 at 300 dpi.
#pragma once

#include "images/image.h"

namespace notavio {

struct TDrawnStaff {
    int top = 0;
    int left = 200;
    int right = 2280;
    int lineCount = 5;
    int spacing = 20;
    int thickness = 3;

    int Bottom() const { return top + (lineCount - 1) * spacing + thickness; }
};

inline CImage BlankPage(int height = 3508)
{
    return CImage(2480, height);
}

inline void DrawStaff(CImage& page, const TDrawnStaff& staff)
{
    for (int row = staff.top; row < staff.Bottom(); row += staff.spacing)
        page.FillRect({staff.left, row, staff.right, row + staff.thickness}, true);
}

// Staves 200 rows apart, with a barline through all of them at either end.
inline void DrawSystem(CImage& page, const TDrawnStaff& first, int staffCount)
{
    TDrawnStaff staff = first;
    for (int index = 0; index < staffCount; ++index) {
        staff.top = first.top + 200 * index;
        DrawStaff(page, staff);
    }
    page.FillRect({first.left, first.top, first.left + 4, staff.Bottom()}, true);
    page.FillRect({first.right - 4, first.top, first.right, staff.Bottom()}, true);
}

} // namespace notavio
