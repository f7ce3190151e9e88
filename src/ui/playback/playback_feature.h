// Playing scores: the Playback menu, the mini console with its transport buttons and tempo slider, and the engine
// behind them, which runs for as long as the workspace exists.

#pragma once

#include "playback/engine/midi_ports.h"

#include <memory>

namespace notavio {

class CWorkspace;

void AddPlaybackFeature(CWorkspace& workspace);

// Sends the sound somewhere else than to the machine's own ports, as tests do.
void ReplaceMidiPorts(CWorkspace& workspace, std::unique_ptr<IMidiPorts> ports);

} // namespace notavio
