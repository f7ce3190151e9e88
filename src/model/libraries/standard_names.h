#pragma once

// The fixed names of MIDI programs and drum keys.

#include "model/libraries/instrument_names.h"

#include <array>

namespace notavio {

extern const std::array<const char*, kNamesPerSet> kGeneralMidiNames;
extern const std::array<const char*, kNamesPerSet> kMt32Names;
extern const std::array<const char*, kLastGeneralMidiDrum - kFirstGeneralMidiDrum + 1> kGeneralMidiDrumNames;

} // namespace notavio
