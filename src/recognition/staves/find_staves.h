// The first stage of recognition: the staves of a page, the systems that they form and the page's skew.
#pragma once

#include "recognition/page/page_state.h"

namespace notavio {

// Fills the page's staves, systems and skew and gives each staff its empty barline lists. False when there is no staff.
bool FindStaves(TPageState& page);

} // namespace notavio
