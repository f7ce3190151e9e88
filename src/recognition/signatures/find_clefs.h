// Finds the clef that opens a staff, and the clefs that change it within its bars. The stretch of the staff is cut
// into candidates in three ways, one for each shape of clef, and every candidate is graded by that shape's scorer.
// Page pixels.
#pragma once

#include "base/geometry.h"

#include <vector>

namespace notavio {

struct TPageState;

// The clefs as the score numbers them; 0 is none.
enum class FoundClef { None = 0, G = 1, F = 2, CSecondLine = 3, CThirdLine = 4, CFourthLine = 5, Percussion = 10 };

struct TClefFinding {
    FoundClef kind = FoundClef::None;
    TRect box;
};

// The clef at the left end of a staff. The box's left side never lies before the staff's.
TClefFinding FindStaffClef(const TPageState& page, int staff);

// The clefs in a gap between other signs of a five-line staff, from left to right.
std::vector<TClefFinding> FindClefChanges(const TPageState& page, int staff, const TRect& gap);

} // namespace notavio
