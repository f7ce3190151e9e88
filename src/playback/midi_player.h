// The player of one song: where it stands, and while it plays, the feeder that serves the engine.
// It belongs to the song and to the thread that owns the song.

#pragma once

#include "model/midi/midi_transport.h"
#include "playback/play_feeder.h"

namespace notavio {

class CMidiPlayback;

class CMidiPlayer : public IMidiTransport {
public:
    // The song's own player, made on first use.
    static CMidiPlayer& Of(CMidi& midi);

    explicit CMidiPlayer(CMidi& midi) : m_midi(midi) {}
    ~CMidiPlayer() override;

    // From where the player stands; whatever else plays is stopped. The error says what the machine lacks.
    CStatus Play(CMidiPlayback& playback);
    // The same, but the position then follows MovePlayPosition instead of the clock, and repeats do not count.
    CStatus StartShuttle(CMidiPlayback& playback);
    void MovePlayPosition(int time);

    // These three go on playing if the player did.
    void SetPosition(int scoreTime);
    void Locate(int playTime);
    void MoveByMeasures(int count);
    int GetPlayPosition() const { return m_position; }

    // The user's tempo, in quarter notes per minute, replaces the song's until it is reset.
    void SetTempo(int bpm);
    void ResetTempo();

    bool IsPlaying() const override { return m_playback != nullptr; }
    bool IsRecording() const override { return false; }
    bool IsShuttling() const override { return m_shuttling; }
    bool IsRewound() const override { return m_rewound; }
    void Pause() override;
    void Rewind() override;
    void OnTrackInserted(CMidiTrack&) override { Interrupt(); }
    void OnTrackRemoved(CMidiTrack&) override { Interrupt(); }
    void OnEventRemoved(CMidiTrackEvent&) override { Interrupt(); }

    void OnEngineNews(const TEngineNews& news);

private:
    CStatus Start(CMidiPlayback& playback, bool shuttling);
    void StartFeeding();
    void Interrupt();
    void SendTempo();
    void SendPosition() const;
    TPlaySpan GetPlaySpan() const;

    CMidi& m_midi;
    int m_position = 0; // in play time
    bool m_rewound = true;
    std::optional<int> m_userTempo; // microseconds per quarter note

    // Only while playing.
    CMidiPlayback* m_playback = nullptr;
    bool m_shuttling = false;
    std::vector<CPlayedBars> m_parts;
    std::optional<CMidiPlayFeeder> m_feeder;
};

} // namespace notavio
