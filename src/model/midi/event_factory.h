// Makes the class of event that belongs to a status byte.

#pragma once

#include "model/midi/track_event.h"

namespace notavio {

// The sub-type is the controller, the meta type or the system status byte. A note-off is no event by itself: null.
std::unique_ptr<CMidiTrackEvent> CreateMidiEvent(int id, MidiStatus status, int subType = 0);

} // namespace notavio
