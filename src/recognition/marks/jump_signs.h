// Segno and coda signs, which stand above a staff near the start of a measure.
#pragma once

#include "base/geometry.h"

namespace notavio {

struct TPageState;

// Looks at the left end of the zone above each measure of the staff and files what it finds with the jump manager.
void FindJumpSignsOnStaff(TPageState& page, int staff);

// One measure. The search on a staff never goes back left of `searchedTo`, which it moves on; start it at 0.
void FindJumpSigns(TPageState& page, int staff, const TRect& zoneAbove, int& searchedTo);

// Tests one box of ink standing in the search window.
void FindJumpSign(TPageState& page, int staff, TRect box, int& searchedTo);

} // namespace notavio
