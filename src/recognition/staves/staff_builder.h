// The way to staves with any number of lines, such as tablature and percussion staves. Short horizontal pieces of ink
// are collected all over the page and chained into lines, and lines that end together form a staff.
#pragma once

#include "recognition/page/page_state.h"

namespace notavio {

// The staves in reading order, without system links. None unless at least one has five lines or more.
std::vector<TStaffLines> BuildStaves(const TPageState& page);

} // namespace notavio
