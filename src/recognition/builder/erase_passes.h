// Takes what has been located so far off the page, and lets later passes look at the page as it was.
#pragma once

namespace notavio {

struct TPageState;

// Also finds the accidentals that other symbols had hidden. The page as it was is kept in `savedImage`.
void EraseLocatedSymbols(TPageState& page);

// The erased page and the saved one change places, and the runs follow.
void SwapSavedPage(TPageState& page);

} // namespace notavio
