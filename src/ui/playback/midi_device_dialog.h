// Playback > Midi Devices: which inputs and outputs the program uses.

#pragma once

namespace notavio {

class CWorkspace;

void ShowMidiDeviceDialog(CWorkspace& workspace);

} // namespace notavio
