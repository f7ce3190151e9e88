// Reads the fret numbers on the lines of six-line tablature staves, bar by bar, and stacks those that stand above one
// another into chords. Only when tablature staves are recognised at all.
#pragma once

namespace notavio {

struct TPageState;

void ReadTabDigits(TPageState& page);

} // namespace notavio
