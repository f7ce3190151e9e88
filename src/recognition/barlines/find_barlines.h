// Barline finding: the vertical strokes that cross each staff, made to agree within each system and read as single,
// double, final and repeat barlines.
//
// Where barlines run on through the gaps between staves, those pieces say where to look, since nothing else stands in
// a gap as they do. Other staves are searched by themselves, which means telling barlines from stems.
#pragma once

#include "recognition/page/page_state.h"

namespace notavio {

// Fills the page's `barlines`, `spaceBarlines` and `systemBarlines`, measures each staff's `lineInk`, marks the staves
// that barlines, brackets and braces join, and files the barlines with the locator.
//
// Afterwards record n is the same barline in every staff of a system, and record 0 opens the staff.
void FindBarlines(TPageState& page);

} // namespace notavio
