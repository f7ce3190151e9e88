// Finds the dashed or dotted lines above and below the staves that move the notes under them an octave up or down,
// with the "8" that opens each. Runs on the page before anything is erased; the lines go to the locator.
#pragma once

namespace notavio {

struct TPageState;

void FindOctaveLines(TPageState& page);

} // namespace notavio
