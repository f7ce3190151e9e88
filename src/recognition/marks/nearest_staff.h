// The staff that a free-standing sign belongs to: the one whose middle line is nearest to the sign's centre.
#pragma once

#include "base/geometry.h"
#include "recognition/page/staff_lines.h"

#include <vector>

namespace notavio {

// Squared pixels. Beyond an end of the staff, the distance to the middle of that end.
long long StaffDistance(TPoint point, const TStaffLines& staff);
// Ties go to the upper staff.
int NearestStaff(const std::vector<TStaffLines>& staves, TPoint point);
// To the box's centre.
int NearestStaff(const std::vector<TStaffLines>& staves, const TRect& box);

} // namespace notavio
