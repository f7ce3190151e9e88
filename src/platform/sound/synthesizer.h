// The built-in instrument: FluidSynth playing the system's General MIDI sound font.

#pragma once

#include "playback/engine/midi_ports.h"

#include <memory>

namespace notavio {

CResult<std::unique_ptr<ISynthesizer>> CreateSynthesizer();

} // namespace notavio
