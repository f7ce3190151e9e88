// Hands out output ports and channels. Each instrument gets a channel of its own while there are enough; after that
// those without notes share one, and then the voices of a staff, or of a program, share theirs. Locked instruments
// stay where they are.

#pragma once

#include "model/midi/midi_devices.h"

#include <optional>
#include <vector>

namespace notavio {

struct TMidiChannelRequest {
    CMidiInstrument* instrument = nullptr;
    std::optional<int> staffNumber; // Tells the staves of a song apart; empty for a free instrument.
};

// Serves the requests in their order, from at least one port. False when the channels do not suffice even with
// sharing; the instruments that went without then keep the channel they had.
bool AllocateInstruments(const std::vector<TMidiChannelRequest>& requests, const std::vector<TMidiPort>& ports);

} // namespace notavio
