// How far a horizontal line reaches through a given pixel. Both probes give an empty run where there is no line.
#pragma once

#include "recognition/page/page_state.h"

namespace notavio {

enum class Side { Left, Right };

// The sign of a step away from the staff.
constexpr int Outward(Side side)
{
    return side == Side::Left ? -1 : 1;
}

constexpr int EndOf(const TRun& run, Side side)
{
    return side == Side::Left ? run.start : run.end;
}

// The unbroken ink at the pixel.
TRun InkRunAt(const TPageState& page, int x, int row);

// The same, but short pieces are joined across the small breaks of a worn line.
TRun BridgedRunAt(const TPageState& page, int x, int row);

} // namespace notavio
