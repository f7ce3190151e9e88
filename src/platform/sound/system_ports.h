// The machine's MIDI ports through RtMidi, and as port 0 the synthesiser, heard through RtAudio.
// Nothing is opened before it is needed, and a machine without a sound card or a sequencer is a normal case.

#pragma once

#include "playback/engine/midi_ports.h"

#include <memory>

namespace notavio {

std::unique_ptr<IMidiPorts> CreateSystemPorts();

} // namespace notavio
