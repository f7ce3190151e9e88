#include "playback/engine/channel_mixer.h"

#include <algorithm>
#include <utility>

namespace notavio {

using Kind = TShortMessage::Kind;

void CChannelMixer::Play(const TShortMessage& message)
{
    const TMidiMixerState& mixer = m_channels[message.to].mixer;
    const auto isController = [&](int number) { return message.kind == Kind::Controller && message.data1 == number; };
    const bool overruled = (mixer.muted && message.StartsNote()) ||
                           (mixer.panChanged && isController(midi_controller::kPan)) ||
                           (mixer.volumeChanged && isController(midi_controller::kVolume));
    if (!overruled)
        Send(message);
}

void CChannelMixer::Send(TShortMessage message)
{
    if (message.StartsNote()) {
        StartNote(message);
    } else if (message.EndsNote()) {
        EndNote(message.to, message.data1, message.data2);
    } else if (message.kind == Kind::Controller) {
        SendController(message);
    } else {
        if (message.kind == Kind::KeyPressure)
            message.data1 = std::clamp(SoundingKey(message.to, message.data1), 0, kMaxMidiValue);
        m_ports.Send(message);
    }
}

void CChannelMixer::SetMixerState(TPortChannel channel, TMidiMixerState state)
{
    m_channels[channel].mixer = state;
    if (state.muted)
        EndNotes(channel);
}

void CChannelMixer::SetPortVolume(const TMidiPort& port, int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (std::exchange(m_portStates[port.number], {port, percent}).volumePercent == percent)
        return;
    for (TPortChannel channel{port.number}; channel.channel < kChannelsPerPort; ++channel.channel)
        SendController({Kind::Controller, channel, midi_controller::kVolume, m_channels[channel].volume});
}

void CChannelMixer::EndNotes(TPortChannel channel)
{
    TChannel& state = m_channels[channel];
    while (!state.soundingKeys.empty())
        EndNote(channel, state.soundingKeys.begin()->first, 0);
    if (state.sustained)
        SendController({Kind::Controller, channel, midi_controller::kSustainPedal, 0});
}

void CChannelMixer::EndAllNotes()
{
    for (const auto& entry : m_channels)
        EndNotes(entry.first);
}

void CChannelMixer::Reset()
{
    EndAllNotes();
    m_channels.clear();
    m_globalTransposition = 0;
}

int CChannelMixer::SoundingKey(TPortChannel channel, int writtenKey)
{
    const bool isDrums = m_portStates[channel.port].port.IsDrumChannel(channel.channel);
    return isDrums ? writtenKey : writtenKey + m_channels[channel].transposition + m_globalTransposition;
}

void CChannelMixer::StartNote(const TShortMessage& message)
{
    EndNote(message.to, message.data1, 0);
    const int key = SoundingKey(message.to, message.data1);
    if (key < 0 || key > kMaxMidiValue)
        return;
    m_channels[message.to].soundingKeys[message.data1] = key;
    m_ports.Send({Kind::NoteOn, message.to, key, message.data2});
}

void CChannelMixer::EndNote(TPortChannel channel, int writtenKey, int releaseVelocity)
{
    if (const auto note = m_channels[channel].soundingKeys.extract(writtenKey))
        m_ports.Send({Kind::NoteOff, channel, note.mapped(), releaseVelocity});
}

void CChannelMixer::SendController(TShortMessage message)
{
    TChannel& channel = m_channels[message.to];
    if (message.data1 == midi_controller::kSustainPedal)
        channel.sustained = message.data2 > 0;
    if (message.data1 == midi_controller::kVolume) {
        channel.volume = message.data2;
        message.data2 = channel.volume * m_portStates[message.to.port].volumePercent / 100;
    }
    m_ports.Send(message);
}

} // namespace notavio
