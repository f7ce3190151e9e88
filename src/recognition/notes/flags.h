// Counts the flags at the free end of a stem without a beam. Page pixels.
#pragma once

#include "base/geometry.h"

namespace notavio {

struct TStaveParams;

struct TFlags {
    int count = 0;
    TRect rect;
};

// Follows each flag from where it leaves the stem.
TFlags CountFlags(const TRect& stem, bool isUp, const TStaveParams& params);
// For the straight, heavy flags of hymnal fonts: counts bands of ink beside the stem.
TFlags CountFlagsByRows(const TRect& stem, bool isUp, const TStaveParams& params);

} // namespace notavio
