#include "playback/midi_playback.h"

#include "base/geometry.h"
#include "model/midi/meta_events.h"
#include "model/midi/midi.h"
#include "playback/midi_player.h"

#include <utility>

namespace notavio {

using std::chrono::milliseconds;

namespace {

constexpr int kPreviewVelocity = 85;

CMidiPlayback* g_playback = nullptr;

milliseconds PreviewLength(int ticks, const CMidi* midi)
{
    return milliseconds(midi ? midi->TicksToMilliseconds(ticks)
                             : Scale(ticks, CMidiTempo::kDefaultTempo / 1000, CMidi::kDefaultDivision));
}

} // namespace

CMidiPlayback::CMidiPlayback(IMidiPorts& ports, const IEngineClock& clock, TCallLater callLater)
    : m_callLater(std::move(callLater)), m_engine(ports, clock, [this] { AskForNews(); }), m_devices(ports, m_engine)
{
    g_playback = this;
}

CMidiPlayback::~CMidiPlayback()
{
    Stop();
    g_playback = nullptr;
}

void CMidiPlayback::Stop()
{
    if (m_player)
        m_player->Pause();
    StopPreviewNote();
    m_engine.StopTimer();
}

void CMidiPlayback::Panic()
{
    Stop();
    using Kind = TShortMessage::Kind;
    m_engine.WithMixer([&](CChannelMixer& mixer) {
        for (const TMidiPort& port : m_devices.GetSelectedPorts()) {
            for (TPortChannel to{port.number}; to.channel < kChannelsPerPort; ++to.channel) {
                mixer.Send({Kind::Controller, to, midi_controller::kSustainPedal, 0});
                mixer.Send({Kind::Controller, to, midi_controller::kAllNotesOff, 0});
            }
        }
    });
}

void CMidiPlayback::PlayPreviewNote(int key, int duration, CMidiInstrument* instrument, bool held)
{
    StopPreviewNote();
    if (m_previewsAreSilent || (duration < 1 && !held))
        return;

    CMidi* midi = instrument ? instrument->GetMidi() : nullptr;
    if (midi)
        midi->UpdateInstrumentAllocation();
    const TPortChannel to = instrument ? TPortChannel{instrument->GetPort(), instrument->GetChannel()}
                                       : TPortChannel{m_devices.GetSelectedPorts().front().number};
    m_previewsAreSilent = !m_engine.OpenPort(to.port);
    if (instrument && !m_player)
        instrument->SendSettings();

    m_engine.WithMixer([&](CChannelMixer& mixer) {
        mixer.Send({TShortMessage::Kind::NoteOn, to, key, kPreviewVelocity});
    });
    m_previewNoteOff = {TShortMessage::Kind::NoteOff, to, key};
    if (!held)
        m_callLater(PreviewLength(duration, midi), [this, count = m_previewCount] {
            if (count == m_previewCount)
                StopPreviewNote();
        });
}

void CMidiPlayback::StopPreviewNote()
{
    ++m_previewCount;
    if (const std::optional<TShortMessage> noteOff = std::exchange(m_previewNoteOff, std::nullopt))
        m_engine.WithMixer([&](CChannelMixer& mixer) { mixer.Send(*noteOff); });
}

CStatus CMidiPlayback::Acquire(CMidiPlayer& player, CMidi& midi)
{
    Stop();
    m_engine.SetDivision(midi.GetDivision());
    m_engine.WithMixer([&](CChannelMixer& mixer) {
        mixer.Reset();
        mixer.SetGlobalTransposition(midi.GetPlaybackTranspose());
    });
    const CStatus allocated = m_devices.AllocateModel(midi);
    m_previewsAreSilent = !allocated;
    if (allocated)
        m_player = &player;
    return allocated;
}

void CMidiPlayback::Release()
{
    m_engine.StopTimer();
    m_engine.ClearBuffer();
    m_devices.ReleaseModel();
    m_player = nullptr;
}

void CMidiPlayback::AskForNews()
{
    m_callLater({}, [this] {
        const TEngineNews news = m_engine.TakeNews();
        if (m_player)
            m_player->OnEngineNews(news);
    });
}

CMidiPlayback* GetMidiPlayback()
{
    return g_playback;
}

} // namespace notavio
