// Tells chord names such as Am7, F#m7(b5) or Bb/D from other words, forgiving the usual slips of text recognition:
// a lost bracket, "l" or "I" for 1, an apostrophe for a raised 7, and "%" for the flat sign.
#pragma once

#include "model/libraries/guitar_chord_def.h"

#include <optional>

namespace notavio {

struct TOcrWordLine;

// A chord with its name set as the chord library spells it, and no fingering.
std::optional<CGuitarChordDef> ParseChordName(std::string_view word);

// Whether more than half of the words are chord names; only then is any of them taken for one.
bool IsChordLine(const TOcrWordLine& line);

} // namespace notavio
