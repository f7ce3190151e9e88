// The steps that tidy the traced staves of a page.
#pragma once

#include "recognition/page/page_state.h"

namespace notavio {

// Centres every sample on the printed lines, and moves the ends clear of braces and of the dark edges of a scan.
void RefineStaves(TPageState& page);

// Removes the samples that an end has passed while it was moved.
void DropBackwardSamples(TPageState& page);

// Sets each staff's drop and the page's skew.
void MeasureSkew(TPageState& page);

// Cuts the first system that is interrupted by blank paper, as before a coda, into a left and a right one.
void SplitSideBySideSystems(TPageState& page);

} // namespace notavio
