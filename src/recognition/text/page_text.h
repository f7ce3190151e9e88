// Reads all the text that lies outside the staves of a page: titles, tempo words, chord names and lyrics.
#pragma once

#include "base/geometry.h"

#include <vector>

namespace notavio {

class IProgress;
struct TPageState;

// Above the first staff, between neighbouring staves and below the last one; the whole page when it has no staff.
std::vector<TRect> CollectTextBands(const TPageState& page);

// Leaves the word lines in page.text. Runs before any symbol is erased from the page.
void RecognizePageText(TPageState& page, IProgress& progress);

} // namespace notavio
