// The machine's MIDI ports, which of them the user has chosen, and what each of their channels carries.

#pragma once

#include "model/midi/midi_devices.h"
#include "playback/engine/midi_engine.h"

#include <map>
#include <set>

namespace notavio {

class CMidi;
class CMidiTrackEvent;

// The devices of one kind. An output's index is its port number.
struct TMidiDeviceList {
    std::vector<std::string> names;
    std::set<int> chosen;
};

class CMidiDeviceManager : public IMidiDevices {
public:
    // The models use this manager for as long as it exists.
    CMidiDeviceManager(IMidiPorts& ports, CMidiEngine& engine);
    ~CMidiDeviceManager() override;

    // Looks at what is installed now, and finds the stored choice in it by name.
    void Refresh();
    TMidiDeviceList GetOutputs() const;
    const TMidiDeviceList& GetInputs() const { return m_inputs; }
    // Stores the choice for later runs too.
    void Choose(const std::set<int>& outputs, const std::set<int>& inputs);

    // Gives the song's instruments their channels, opens their ports and sends their settings. The channels then stay
    // as they are until they are released.
    CStatus AllocateModel(CMidi& midi);
    void ReleaseModel();
    // False for a port or channel that does not exist.
    bool MoveInstrument(CMidiInstrument& instrument, TPortChannel to);
    // Takes note of a program, volume or pan that the music has just set.
    void OnSettingPlayed(const CMidiTrackEvent& event);

    std::vector<TMidiPort> GetSelectedPorts() const override;
    bool IsAllocated(const CMidiInstrument& instrument) const override;
    TMidiChannelState GetChannelState(int port, int channel) const override;
    void SetChannelProgram(int program, CMidiInstrument& instrument) override;
    void SetChannelPan(int pan, CMidiInstrument& instrument) override;
    void SetChannelVolume(int volume, CMidiInstrument& instrument) override;
    void SetChannelTranspose(int semitones, CMidiInstrument& instrument) override;
    void SendMessage(TMidiMessage message) override;
    void SendTransposition(int port, int channel, int semitones) override;
    void SendMixerState(int port, int channel, const TMidiMixerState& state) override;

private:
    void Assign(CMidiInstrument& instrument);
    void SendPortVolumes(const CMidi& midi);
    void SetChannelValue(int TMidiChannelState::*field, int value, CMidiInstrument& instrument);

    IMidiPorts& m_ports;
    CMidiEngine& m_engine;
    TMidiDeviceList m_inputs;
    std::map<TPortChannel, TMidiChannelState> m_channels;

    mutable std::mutex m_mutex; // for these two, which models on worker threads ask about
    TMidiDeviceList m_outputs;
    std::set<const CMidiInstrument*> m_allocated;
};

} // namespace notavio
