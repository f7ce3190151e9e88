#include "playback/midi_player.h"

#include "model/midi/meta_events.h"
#include "model/midi/midi.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_part.h"
#include "model/midi/midi_system.h"
#include "model/score/measure.h"
#include "playback/midi_playback.h"
#include "playback/play_hints.h"

#include <utility>

namespace notavio {

namespace {

std::vector<CPlayedBars> ListPlayedBars(const CMidi& midi, Repeats repeats)
{
    std::vector<CPlayedBars> parts;
    for (const std::unique_ptr<CMidiPart>& part : midi.GetParts())
        parts.emplace_back(*part, repeats);
    return parts;
}

// In score time; 0 when no whole measure is selected.
int FindFirstSelectedMeasure(const CMidi& midi)
{
    for (const std::unique_ptr<CMidiPart>& part : midi.GetParts()) {
        for (const std::unique_ptr<CMidiSystem>& bar : part->GetSystems()) {
            for (int track = 0; track < bar->GetMeasureSlotCount(); ++track) {
                const CMidiMeasure* measure = bar->GetMeasureAt(track);
                if (measure && measure->GetScoreMeasure() && measure->GetScoreMeasure()->IsWholeSelected())
                    return bar->GetStart();
            }
        }
    }
    return 0;
}

} // namespace

CMidiPlayer& CMidiPlayer::Of(CMidi& midi)
{
    if (!midi.GetPlaybackState())
        midi.SetPlaybackState(std::make_unique<CMidiPlayer>(midi));
    return static_cast<CMidiPlayer&>(*midi.GetPlaybackState());
}

CMidiPlayer::~CMidiPlayer()
{
    if (m_playback)
        m_playback->Release();
}

CStatus CMidiPlayer::Play(CMidiPlayback& playback)
{
    return Start(playback, false);
}

CStatus CMidiPlayer::StartShuttle(CMidiPlayback& playback)
{
    return Start(playback, true);
}

void CMidiPlayer::MovePlayPosition(int time)
{
    if (!m_shuttling)
        return;
    time = std::max(time, 0);
    Scrub(m_parts, m_playback->GetEngine(), std::exchange(m_position, time), time);
    SendPosition();
}

void CMidiPlayer::SetPosition(int scoreTime)
{
    if (const CMidiPart* part = m_midi.GetPart(0))
        Locate(CPlayedBars(*part, Repeats::Played).ToPlayTime(std::max(scoreTime, m_midi.GetPlayRangeStart())));
}

void CMidiPlayer::Locate(int playTime)
{
    m_position = std::max(playTime, 0);
    m_rewound = false;
    if (IsPlaying() && !m_shuttling)
        StartFeeding();
    SendPosition();
}

void CMidiPlayer::MoveByMeasures(int count)
{
    const CMidiPart* part = m_midi.GetPart(0);
    if (!part || part->GetSystemCount() == 0)
        return;
    const CPlayedBars bars(*part, Repeats::Played);
    const int current = bars.IndexAt(m_position);
    const int reached = std::clamp(current + count, 0, std::max(bars.GetCount() - 1, 0));
    if (reached != current)
        Locate(bars.GetStart(reached));
}

void CMidiPlayer::SetTempo(int bpm)
{
    m_userTempo = ConvertTempoBpm(bpm);
    SendTempo();
}

void CMidiPlayer::ResetTempo()
{
    m_userTempo.reset();
    SendTempo();
}

void CMidiPlayer::Pause()
{
    if (!m_playback)
        return;
    if (m_feeder)
        m_position = m_playback->GetEngine().StopTimer();
    std::exchange(m_playback, nullptr)->Release();
    m_shuttling = false;
    m_feeder.reset();
    m_parts.clear();
    SendPosition();
    m_midi.SendHint(CMidiHint(MidiHintKind::Transport));
}

void CMidiPlayer::Rewind()
{
    Pause();
    m_position = 0;
    m_rewound = true;
    m_midi.SendHint(CMidiHint(MidiHintKind::Transport));
}

void CMidiPlayer::OnEngineNews(const TEngineNews& news)
{
    if (m_shuttling)
        return;
    if (!m_feeder) {
        // The edit that interrupted is over. It may have brought instruments into use.
        CMidiPlayback& playback = *m_playback;
        Pause();
        std::ignore = Play(playback);
        return;
    }

    m_feeder->OnTaken(news.lastTaken);
    if (news.position && std::exchange(m_position, *news.position) != m_position)
        SendPosition();
    if (news.wantsMore)
        m_feeder->Feed();
    if (m_feeder->HasFedEverything() && m_playback->GetEngine().IsBufEmpty())
        Rewind();
}

CStatus CMidiPlayer::Start(CMidiPlayback& playback, bool shuttling)
{
    if (m_midi.GetPartCount() == 0)
        return {};
    if (CStatus acquired = playback.Acquire(*this, m_midi); !acquired)
        return acquired;

    m_playback = &playback;
    m_shuttling = shuttling;
    m_parts = ListPlayedBars(m_midi, shuttling ? Repeats::Ignored : Repeats::Played);
    if (std::exchange(m_rewound, false))
        m_position = GetPlaySpan().start;
    SendTempo();
    if (!shuttling)
        StartFeeding();
    m_midi.SendHint(CMidiHint(MidiHintKind::Transport));
    return {};
}

void CMidiPlayer::StartFeeding()
{
    CMidiEngine& engine = m_playback->GetEngine();
    engine.StopTimer();
    m_feeder.emplace(m_midi, m_parts, engine, m_playback->GetDevices(), GetPlaySpan());
    engine.StartTimer(m_position);
}

// The feeder points into the model, which is changing under it. Playback goes on from here once the edit is over.
void CMidiPlayer::Interrupt()
{
    if (!m_feeder)
        return;
    m_position = m_playback->GetEngine().StopTimer();
    m_feeder.reset();
    m_playback->AskForNews();
}

void CMidiPlayer::SendTempo()
{
    if (!m_playback)
        return;
    const CMidiTempo* songTempo = m_midi.FindTempoAt(m_parts.front().ToScoreTime(m_position) + 1);
    if (m_userTempo)
        m_playback->GetEngine().OverrideTempo(*m_userTempo);
    else
        m_playback->GetEngine().SetTempo(songTempo ? songTempo->GetTempo() : CMidiTempo::kDefaultTempo);
    m_midi.SendHint(CMidiHint(MidiHintKind::PlayTempo));
}

void CMidiPlayer::SendPosition() const
{
    CPlayTimeHint hint;
    hint.playPosition = m_position;
    hint.playing = IsPlaying();
    hint.scrubbing = m_shuttling;
    for (const CPlayedBars& bars : m_parts)
        hint.partPositions.push_back(m_position <= bars.GetPlayLength() ? std::optional(bars.ToScoreTime(m_position))
                                                                        : std::nullopt);
    m_midi.SendHint(hint);
}

TPlaySpan CMidiPlayer::GetPlaySpan() const
{
    const CPlayedBars& first = m_parts.front();
    const TMidiPlayRange& range = m_midi.GetPlayRange();
    const int start = first.ToPlayTime(std::max(m_midi.GetPlayRangeStart(), FindFirstSelectedMeasure(m_midi)));
    // The range's last tick still lies in its last bar, whatever jump may follow that.
    const int end = range.wholeSong
                        ? std::ranges::max_element(m_parts, {}, &CPlayedBars::GetPlayLength)->GetPlayLength()
                        : first.ToPlayTime(m_midi.GetPlayRangeEnd() - 1) + 1;
    return {m_position, start, end, range.loop};
}

} // namespace notavio
