// Which staves are played together: those that a barline, bracket or brace joins at their left ends.
#pragma once

#include "recognition/page/page_state.h"

namespace notavio {

// Sets the system links of all staves, moves their left ends to the joining stroke, and then links the right ends.
void GetSystems(TPageState& page);

// Sets the right-end links within the systems, which tell barline finding where barlines may cross a gap.
void LinkRightEnds(TPageState& page);

} // namespace notavio
