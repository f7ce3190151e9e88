// The marks above and below a chord or rest: staccato, tenuto, accents, fermatas, bowings and mordents. Page pixels.
#pragma once

#include "recognition/notes/loc_stem.h"

namespace notavio {

// Replaces the stem's marks by those found around its stem and heads.
void FindArticulations(CLocStem& stem, const TStaveParams& params);

// The fermatas above and below any other symbol, such as a rest.
TStemMarks FindArchMarks(const TRect& symbol, const TStaveParams& params);

// For findings and tests; the same above and below.
const char* NameOf(StemMark mark);

} // namespace notavio
