// The usual way to the staves of a page: long runs are grouped into fives and traced out to both ends.
#pragma once

#include "recognition/page/page_state.h"

namespace notavio {

// The five-line staves of the page from the top down, with rows and ends as traced and no system links yet.
std::vector<TStaffLines> TrackStaves(TPageState& page);

} // namespace notavio
