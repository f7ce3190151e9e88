// Whether a vertical stroke is one that connects staves, as opposed to a stem or the edge of some other sign.
#pragma once

#include "recognition/page/page_state.h"

namespace notavio {

enum class Connection {
    BesideInk = -2,      // The stroke has a dark neighbour on one side.
    BesideHeavyInk = -1, // That neighbour is more than five quarters of a space high.
    None = 0,
    Connected = 1,
};

// Tests the darkest stroke in the window. Close to the staff's right end it has to be `extraInk` taller than one and a
// half spaces.
Connection TestStaffConnection(const TPageState& page, const TStaffLines& staff, const TRect& window, int extraInk);

} // namespace notavio
