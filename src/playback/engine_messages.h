// From the model's events to what the engine plays.

#pragma once

#include "model/midi/midi_types.h"
#include "playback/engine/midi_engine.h"

namespace notavio {

class CMidiTrackEvent;

TShortMessage ToShortMessage(TMidiMessage message);

// Counted from 1; a negative index gives the message that undoes it. Empty for what only a file has use for.
TEngineMessage GetEngineMessage(const CMidiTrackEvent& event, int index);

// Whether the player passes the event on. The parts share one clock, so only the first one's tempo counts.
bool IsPlayed(const CMidiTrackEvent& event);

} // namespace notavio
