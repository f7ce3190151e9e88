#include "recognition/marks/nearest_staff.h"

namespace notavio {

long long StaffDistance(TPoint point, const TStaffLines& staff)
{
    const long long xl = staff.First().x;
    const long long xr = staff.Last().x;
    const long long ml = (staff.First().Top() + staff.First().Bottom()) / 2;
    const long long mr = (staff.Last().Top() + staff.Last().Bottom()) / 2;
    const auto square = [](long long v) { return v * v; };
    if (point.x < xl)
        return square(point.x - xl) + square(point.y - ml);
    if (point.x > xr)
        return square(point.x - xr) + square(point.y - mr);
    return square(point.y - (ml + mr) / 2);
}

int NearestStaff(const std::vector<TStaffLines>& staves, const TRect& box)
{
    return NearestStaff(staves, TPoint{(box.left + box.right) / 2, (box.top + box.bottom) / 2});
}

int NearestStaff(const std::vector<TStaffLines>& staves, TPoint centre)
{
    int nearest = 0;
    for (int staff = 1; staff < static_cast<int>(staves.size()); ++staff) {
        if (StaffDistance(centre, staves[staff]) < StaffDistance(centre, staves[nearest]))
            nearest = staff;
    }
    return nearest;
}

} // namespace notavio
