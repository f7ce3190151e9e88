#include "playback/device_manager.h"

#include "base/settings/settings.h"
#include "base/text.h"
#include "model/midi/channel_events.h"
#include "model/midi/midi.h"
#include "model/midi/midi_hints.h"
#include "playback/engine_messages.h"

#include <algorithm>

namespace notavio {

namespace {

// The choice is stored as names, each followed by a line feed, since the numbers shift as devices come and go.
TMidiDeviceList FindStoredChoice(std::vector<std::string> names, const std::string& stored)
{
    TMidiDeviceList list{std::move(names)};
    for (const std::string_view name : Split(stored, '\n'))
        if (const auto found = std::ranges::find(list.names, name); found != list.names.end())
            list.chosen.insert(static_cast<int>(found - list.names.begin()));
    if (list.chosen.empty() && !list.names.empty())
        list.chosen.insert(0);
    return list;
}

std::string ListNames(const std::vector<std::string>& names, const std::set<int>& chosen)
{
    std::string stored;
    for (const int index : chosen)
        stored += names.at(index) + '\n';
    return stored;
}

TPortChannel ChannelOf(const CMidiInstrument& instrument)
{
    return {instrument.GetPort(), instrument.GetChannel()};
}

MidiHintKind HintFor(int TMidiChannelState::*field)
{
    if (field == &TMidiChannelState::program)
        return MidiHintKind::ChannelProgram;
    if (field == &TMidiChannelState::pan)
        return MidiHintKind::ChannelPan;
    return field == &TMidiChannelState::volume ? MidiHintKind::ChannelVolume : MidiHintKind::ChannelTranspose;
}

} // namespace

CMidiDeviceManager::CMidiDeviceManager(IMidiPorts& ports, CMidiEngine& engine) : m_ports(ports), m_engine(engine)
{
    Refresh();
    SetMidiDevices(this);
}

CMidiDeviceManager::~CMidiDeviceManager()
{
    SetMidiDevices(nullptr);
}

void CMidiDeviceManager::Refresh()
{
    m_inputs = FindStoredChoice(m_ports.EnumerateMidiInputs(), AppSettings().Get(setting::kMidiInputDevices));
    const std::lock_guard lock(m_mutex);
    m_outputs = FindStoredChoice(m_ports.EnumerateMidiOutputs(), AppSettings().Get(setting::kMidiOutputDevices));
}

TMidiDeviceList CMidiDeviceManager::GetOutputs() const
{
    const std::lock_guard lock(m_mutex);
    return m_outputs;
}

void CMidiDeviceManager::Choose(const std::set<int>& outputs, const std::set<int>& inputs)
{
    AppSettings().Set(setting::kMidiOutputDevices, ListNames(GetOutputs().names, outputs));
    AppSettings().Set(setting::kMidiInputDevices, ListNames(m_inputs.names, inputs));
    Refresh();
}

CStatus CMidiDeviceManager::AllocateModel(CMidi& midi)
{
    const std::vector<TMidiPort> ports = GetSelectedPorts();
    for (const TMidiPort& port : ports)
        if (CStatus opened = m_ports.Open(port.number); !opened)
            return opened;

    // With too few channels the song still plays, on those that it got.
    ReleaseModel();
    midi.GetInstrumentList().AllocateOn(ports);
    SendPortVolumes(midi);
    for (const std::unique_ptr<CMidiInstrument>& instrument : midi.GetInstrumentList().GetInstruments())
        if (instrument->HasUsers())
            Assign(*instrument);
    return {};
}

void CMidiDeviceManager::ReleaseModel()
{
    const std::lock_guard lock(m_mutex);
    m_allocated.clear();
}

bool CMidiDeviceManager::MoveInstrument(CMidiInstrument& instrument, TPortChannel to)
{
    if (to.port < 0 || to.port >= std::ssize(GetOutputs().names) || to.channel < 0 || to.channel >= kChannelsPerPort)
        return false;
    const bool isAllocated = IsAllocated(instrument);
    if (isAllocated && to != ChannelOf(instrument))
        m_engine.MoveChannel(ChannelOf(instrument), to);
    instrument.SetPercussion(TMidiPort{to.port}.IsDrumChannel(to.channel));
    instrument.SetPort(to.port);
    instrument.SetChannel(to.channel);
    if (isAllocated)
        Assign(instrument);
    return true;
}

void CMidiDeviceManager::OnSettingPlayed(const CMidiTrackEvent& event)
{
    CMidiInstrument* instrument = event.GetInstrument();
    if (!instrument)
        return;
    const TShortMessage message = ToShortMessage(event.GetMessage(1));
    if (message.kind == TShortMessage::Kind::Program)
        SetChannelProgram(message.data1, *instrument);
    else if (event.Is(TMidiEventKind::Controller(midi_controller::kPan)) && !instrument->IsPanChanged())
        SetChannelPan(message.data2, *instrument);
    else if (event.Is(TMidiEventKind::Controller(midi_controller::kVolume)) && !instrument->IsVolumeChanged())
        SetChannelVolume(message.data2, *instrument);
}

std::vector<TMidiPort> CMidiDeviceManager::GetSelectedPorts() const
{
    std::vector<TMidiPort> ports;
    for (const int number : GetOutputs().chosen)
        ports.push_back({number});
    return ports;
}

bool CMidiDeviceManager::IsAllocated(const CMidiInstrument& instrument) const
{
    const std::lock_guard lock(m_mutex);
    return m_allocated.contains(&instrument);
}

TMidiChannelState CMidiDeviceManager::GetChannelState(int port, int channel) const
{
    const auto state = m_channels.find({port, channel});
    const TMidiInstrumentSettings untouched;
    return state != m_channels.end() ? state->second
                                     : TMidiChannelState{.pan = untouched.pan, .volume = untouched.volume};
}

void CMidiDeviceManager::SetChannelProgram(int program, CMidiInstrument& instrument)
{
    SetChannelValue(&TMidiChannelState::program, program, instrument);
}

void CMidiDeviceManager::SetChannelPan(int pan, CMidiInstrument& instrument)
{
    SetChannelValue(&TMidiChannelState::pan, pan, instrument);
}

void CMidiDeviceManager::SetChannelVolume(int volume, CMidiInstrument& instrument)
{
    SetChannelValue(&TMidiChannelState::volume, volume, instrument);
}

void CMidiDeviceManager::SetChannelTranspose(int semitones, CMidiInstrument& instrument)
{
    SetChannelValue(&TMidiChannelState::transposition, semitones, instrument);
}

void CMidiDeviceManager::SendMessage(TMidiMessage message)
{
    m_engine.WithMixer([message](CChannelMixer& mixer) { mixer.Send(ToShortMessage(message)); });
}

void CMidiDeviceManager::SendTransposition(int port, int channel, int semitones)
{
    m_engine.WithMixer([&](CChannelMixer& mixer) { mixer.SetTransposition({port, channel}, semitones); });
}

void CMidiDeviceManager::SendMixerState(int port, int channel, const TMidiMixerState& state)
{
    m_engine.WithMixer([&](CChannelMixer& mixer) { mixer.SetMixerState({port, channel}, state); });
}

void CMidiDeviceManager::Assign(CMidiInstrument& instrument)
{
    m_channels[ChannelOf(instrument)] = {instrument.GetCurrentProgram(), instrument.GetPan(), instrument.GetVolume(),
                                         instrument.GetTranspose()};
    instrument.SendSettings();
    const std::lock_guard lock(m_mutex);
    m_allocated.insert(&instrument);
}

void CMidiDeviceManager::SendPortVolumes(const CMidi& midi)
{
    for (const TMidiPort& port : GetSelectedPorts()) {
        const int volume = std::max(midi.GetDeviceVolumeLeft(port.number), midi.GetDeviceVolumeRight(port.number));
        m_engine.WithMixer(
            [&](CChannelMixer& mixer) { mixer.SetPortVolume(port, volume * 100 / CMidi::kFullDeviceVolume); });
    }
}

// Every instrument that shares the channel sounds as the channel does.
void CMidiDeviceManager::SetChannelValue(int TMidiChannelState::*field, int value, CMidiInstrument& instrument)
{
    if (!IsAllocated(instrument))
        return;
    m_channels[ChannelOf(instrument)].*field = value;
    for (const std::unique_ptr<CMidiInstrument>& other : instrument.GetList()->GetInstruments())
        if (other->IsSameOutput(&instrument) && IsAllocated(*other))
            other->ReadFromDevice();
    instrument.GetMidi()->SendHint(CMidiHint(HintFor(field)));
}

} // namespace notavio
