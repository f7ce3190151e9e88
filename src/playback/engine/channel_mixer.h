// The last stop before the ports: applies muting, transposition and volume, and remembers which notes sound, so that
// each gets its own note-off whatever has changed since it was struck. The engine's lock guards it.

#pragma once

#include "model/midi/midi_devices.h"
#include "playback/engine/midi_ports.h"

#include <map>

namespace notavio {

class CChannelMixer {
public:
    explicit CChannelMixer(IMidiPorts& ports) : m_ports(ports) {}

    // A message of the music that is playing.
    void Play(const TShortMessage& message);
    // A message from the user, such as a setting or a previewed note. The mixer state does not hold it back.
    void Send(TShortMessage message);

    void SetMixerState(TPortChannel channel, TMidiMixerState state);
    void SetTransposition(TPortChannel channel, int semitones) { m_channels[channel].transposition = semitones; }
    void SetGlobalTransposition(int semitones) { m_globalTransposition = semitones; }
    // The port also says which channels are drums, which are never transposed.
    void SetPortVolume(const TMidiPort& port, int percent);

    // Ends the sounding notes, and lifts the pedal that would hold them.
    void EndNotes(TPortChannel channel);
    void EndAllNotes();
    // Forgets every channel's state as well.
    void Reset();

private:
    struct TChannel {
        TMidiMixerState mixer;
        int transposition = 0;
        int volume = 100;
        bool sustained = false;
        std::map<int, int> soundingKeys; // from the key as written to the key that was struck
    };
    struct TPort {
        TMidiPort port;
        int volumePercent = 100;
    };

    int SoundingKey(TPortChannel channel, int writtenKey);
    void StartNote(const TShortMessage& message);
    void EndNote(TPortChannel channel, int writtenKey, int releaseVelocity);
    void SendController(TShortMessage message);

    IMidiPorts& m_ports;
    std::map<TPortChannel, TChannel> m_channels;
    std::map<int, TPort> m_portStates;
    int m_globalTransposition = 0;
};

} // namespace notavio
