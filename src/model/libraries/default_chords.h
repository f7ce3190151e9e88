#pragma once

// The guitar chords the program comes with, for six strings in standard tuning.

#include "model/libraries/guitar_chord_def.h"

#include <vector>

namespace notavio {

// Sorted, with the easiest fingering of every name marked as primary.
const std::vector<CGuitarChordDef>& GetDefaultChords();

} // namespace notavio
