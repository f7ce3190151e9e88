// The names under which keys, events and controllers are shown.

#pragma once

#include <string>

namespace notavio {

struct TMidiPitchName {
    int octave = 0; // Middle C opens octave 5.
    int step = 0;   // 0 is C, 6 is B.
    bool sharp = false;
};

TMidiPitchName SplitMidiPitch(int key);
// Such as "C-5" or "F#-5".
std::string MidiKeyToName(int key);

// Empty for anything but a status byte without a channel.
std::string GetMidiStatusName(int status);
std::string GetControllerName(int controller);
std::string GetMetaTypeName(int type);
std::string GetSystemMessageName(int status);

} // namespace notavio
