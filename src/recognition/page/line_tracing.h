// Following a thin, slightly slanted line, such as a stem or the straight part of a bracket, from end to end.
#pragma once

#include "base/geometry.h"

namespace notavio {

struct TPageState;

// The end lies just beyond the line's last pixel.
struct TTracedLine {
    TPoint start;
    TPoint end;
};

// Both start from the longest run in the window, bridge one gap shorter than `gapTolerance` at either end of it, and
// then follow the line beyond the window. Without ink the line has no length.
TTracedLine TraceHorizontalLine(const TPageState& page, const TRect& window, int gapTolerance);
TTracedLine TraceVerticalLine(const TPageState& page, const TRect& window, int gapTolerance);

} // namespace notavio
