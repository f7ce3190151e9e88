#include "playback/engine/channel_mixer.h"

#include <algorithm>
#include <utility>

namespace notavio {

namespace {

using Kind = TShortMessage::Kind;

constexpr int kVolumeController = 7;
constexpr int kPanController = 10;
constexpr int kSustainController = 64;
constexpr int kHighestValue = 127;

} // namespace

void CChannelMixer::Play(const TShortMessage& message)
{
    const TMixerState& mixer = m_channels[message.to].mixer;
    const auto isController = [&](int number) { return message.kind == Kind::Controller && message.data1 == number; };
    const bool overruled = (mixer.muted && message.StartsNote()) || (mixer.panIsSet && isController(kPanController)) ||
                           (mixer.volumeIsSet && isController(kVolumeController));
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
            message.data1 = std::clamp(SoundingKey(message.to, message.data1), 0, kHighestValue);
        m_ports.Send(message);
    }
}

void CChannelMixer::SetMixerState(TPortChannel channel, TMixerState state)
{
    m_channels[channel].mixer = state;
    if (state.muted)
        EndNotes(channel);
}

void CChannelMixer::SetPortVolume(int port, int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (std::exchange(m_portStates[port].volumePercent, percent) == percent)
        return;
    for (int number = 0; number < kChannelsPerPort; ++number)
        SendController({Kind::Controller, {port, number}, kVolumeController, m_channels[{port, number}].volume});
}

void CChannelMixer::EndNotes(TPortChannel channel)
{
    TChannel& state = m_channels[channel];
    while (!state.soundingKeys.empty())
        EndNote(channel, state.soundingKeys.begin()->first, 0);
    if (state.sustained)
        SendController({Kind::Controller, channel, kSustainController, 0});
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
    const bool isDrums = m_portStates[channel.port].drumChannels >> channel.channel & 1;
    return isDrums ? writtenKey : writtenKey + m_channels[channel].transposition + m_globalTransposition;
}

void CChannelMixer::StartNote(const TShortMessage& message)
{
    EndNote(message.to, message.data1, 0);
    const int key = SoundingKey(message.to, message.data1);
    if (key < 0 || key > kHighestValue)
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
    if (message.data1 == kSustainController)
        channel.sustained = message.data2 > 0;
    if (message.data1 == kVolumeController) {
        channel.volume = message.data2;
        message.data2 = channel.volume * m_portStates[message.to.port].volumePercent / 100;
    }
    m_ports.Send(message);
}

} // namespace notavio
