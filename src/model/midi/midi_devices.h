// What the MIDI model needs to know of the machine's outputs, and what it tells them. Playback supplies the one
// implementation; without it the model behaves as if a single General MIDI port were selected.

#pragma once

#include "model/midi/midi_types.h"

#include <vector>

namespace notavio {

class CMidiInstrument;

struct TMidiPort {
    int number = 0;
    std::uint16_t drumChannels = 1 << kGeneralMidiDrumChannel; // One bit for each channel.

    bool IsDrumChannel(int channel) const { return drumChannels >> channel & 1; }
};

// What a channel of a port currently carries.
struct TMidiChannelState {
    int program = 0;
    int pan = 0;
    int volume = 0;
    int transposition = 0;
};

// A pan or volume that the user has changed overrides the controller events of the song.
struct TMidiMixerState {
    bool muted = false;
    bool panChanged = false;
    bool volumeChanged = false;
};

class IMidiDevices {
public:
    virtual ~IMidiDevices() = default;

    // In the order of their numbers. A model that is built on a worker thread asks these two from there.
    virtual std::vector<TMidiPort> GetSelectedPorts() const = 0;
    virtual bool IsAllocated(const CMidiInstrument& instrument) const = 0;

    virtual TMidiChannelState GetChannelState(int port, int channel) const = 0;
    virtual void SetChannelProgram(int program, CMidiInstrument& instrument) = 0;
    virtual void SetChannelPan(int pan, CMidiInstrument& instrument) = 0;
    virtual void SetChannelVolume(int volume, CMidiInstrument& instrument) = 0;
    virtual void SetChannelTranspose(int semitones, CMidiInstrument& instrument) = 0;

    // These go out at once.
    virtual void SendMessage(TMidiMessage message) = 0;
    virtual void SendTransposition(int port, int channel, int semitones) = 0;
    virtual void SendMixerState(int port, int channel, const TMidiMixerState& state) = 0;
};

// Not owned; null takes the devices away again.
void SetMidiDevices(IMidiDevices* devices);
IMidiDevices* GetMidiDevices();

// Never empty.
std::vector<TMidiPort> GetSelectedMidiPorts();

} // namespace notavio
