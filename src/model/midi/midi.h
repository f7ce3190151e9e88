// The MIDI side of a document: everything that is played, recorded, or edited in the MIDI views.
//
//     song > part > track                      one for each staff, after the conductor track
//            part > bar > measure > event      one measure for each track
//     song > instrument                        shared by the events
//
// Where the document has a score, the objects are the twins of the score's and follow them.

#pragma once

#include "model/midi/midi_instrument_list.h"
#include "model/midi/midi_styles.h"
#include "model/midi/midi_transport.h"
#include "model/score/durations.h"

#include <array>

namespace notavio {

class CDrumPatternPlan;
class CMidiHint;
class CMidiPart;
class CMidiTempo;
class CScore;
class CScoreDocument;

enum class MidiSnap {
    Nothing,
    Whole,
    Half,
    Quarter,
    Eighth,
    EighthTriplet,
    Sixteenth,
    SixteenthTriplet,
    ThirtySecond,
    ThirtySecondTriplet,
};

struct TMidiPlayRange {
    int firstBar = 0;
    int lastBar = 0;
    bool wholeSong = true;
    bool loop = false;
};

class CMidi final : public CMidiRangeSelectionObject {
public:
    static constexpr int kDefaultDivision = 120;
    static constexpr int kMaxDivision = 0x7FFF;
    static constexpr int kDeviceCount = 32;
    static constexpr int kFullDeviceVolume = 65535;
    static constexpr int kMaxPlaybackTranspose = 24;
    static constexpr int kNoCursor = -1;

    // A song without a document, such as the clipboard's, numbers its objects itself and sends no hints.
    explicit CMidi(CScoreDocument* document = nullptr);
    ~CMidi() override;

    CScoreDocument* GetDocument() const { return m_document; }
    CUndoTransaction* GetTransaction() const;
    CScore* GetScore() const;
    int NewId();
    void SendHint(const CMidiHint& hint) const;
    // Leaves no parts, no instruments and the default division.
    void Clear();

    const std::vector<std::unique_ptr<CMidiPart>>& GetParts() const { return m_parts; }
    int GetPartCount() const { return static_cast<int>(m_parts.size()); }
    CMidiPart* GetPart(int index) const;
    CMidiPart* FindPartById(int id) const;
    // Here and for the tracks, null stands before the first and after the last.
    CMidiPart* GetPrevPart(const CMidiPart* part) const;
    CMidiPart* GetNextPart(const CMidiPart* part) const;
    CMidiPart& InsertPart(int index, std::unique_ptr<CMidiPart> part);
    // With its conductor track.
    CMidiPart& CreatePart(int index);
    void RemovePart(CMidiPart& part);
    void RemoveAllParts();
    // Only one part has the automatic drum track; null for none.
    void SetDrumTrackPart(CMidiPart* part, const CDrumPatternPlan& plan);

    // The tracks of all parts, one part after the other.
    std::vector<CMidiTrack*> GetAllTracks() const;
    CMidiTrack* GetFirstTrack() const;
    CMidiTrack* GetNextTrack(const CMidiTrack* track) const;
    CMidiTrack* GetPrevTrack(const CMidiTrack* track) const;
    // False for a song from a format 0 file, all of which lies in the conductor track.
    bool AreTracksSeparated() const { return m_tracksSeparated; }
    void SetTracksSeparated(bool separated) { m_tracksSeparated = separated; }
    void DistributeFirstTracks(bool byChannel);

    // Ticks per quarter note. When it changes, free events keep their ticks and fall into the new bars.
    int GetDivision() const { return m_division; }
    void SetDivision(int division);
    void ChangeDivision(int division);
    void ChangeDivisionUndoable(CUndoTransaction& transaction, int division);
    int GetNoteValueTicks(NoteValue value) const;

    // Bars are those of the first part.
    int GetEndTime() const;
    int GetMeasureCount() const;
    TMidiPosition TimeToPosition(int time) const;
    int PositionToTime(const TMidiPosition& position) const;
    std::string FormatTime(int time) const;
    std::optional<int> ParseTime(std::string_view text) const;

    // The tempo at which the song starts. With a score it lies in the first conductor measure, else outside the tracks.
    CMidiTempo& EnsureTempo();
    CMidiTempo* GetDefaultTempo() const { return m_defaultTempo; }
    // The last tempo event before the time, not at it.
    CMidiTempo* FindTempoAt(int time) const;
    // At the starting tempo.
    int TicksToMilliseconds(int ticks) const;

    CMidiInstrumentList& GetInstrumentList() { return m_instruments; }
    const CMidiInstrumentList& GetInstrumentList() const { return m_instruments; }
    // A free instrument that is locked to a channel of the first port.
    CMidiInstrument& CreateInstrument(int channel);
    bool UpdateInstrumentAllocation() { return m_instruments.UpdateAllocation(); }
    bool AreChannelsLocked() const { return m_channelsLocked; }
    // Locking locks every instrument in use; unlocking leaves them as they are.
    void SetAutoAssignChannels(bool locked);

    MidiSnap GetSnap() const { return m_snap.value_or(MidiSnap::Eighth); }
    void SetSnap(MidiSnap snap) { m_snap = snap; }
    // One tick until a snap has been chosen.
    int GetSnapGrid() const;
    int GetCursorTime() const { return m_cursorTime; }
    void SetCursorTime(int time) { m_cursorTime = time; }

    const TMidiPlayRange& GetPlayRange() const { return m_playRange; }
    void SetPlayRange(const TMidiPlayRange& range) { m_playRange = range; }
    // -1 when a range of bars is asked for and there are none.
    int GetPlayRangeStart() const;
    int GetPlayRangeEnd() const;
    int GetPlaybackTranspose() const { return m_playbackTranspose; }
    void SetPlaybackTranspose(int semitones);
    int GetDeviceVolumeLeft(int device) const;
    int GetDeviceVolumeRight(int device) const;
    void SetDeviceVolumeLeft(int volume, int device);
    void SetDeviceVolumeRight(int volume, int device);

    IMidiTransport* GetPlaybackState() const { return m_player.get(); }
    void SetPlaybackState(std::unique_ptr<IMidiTransport> player) { m_player = std::move(player); }
    void ReleasePlaybackState() { m_player.reset(); }
    bool IsPlaying() const { return m_player && m_player->IsPlaying(); }
    bool IsRecording() const { return m_player && m_player->IsRecording(); }
    bool IsShuttling() const { return IsPlaying() && m_player->IsShuttling(); }
    bool IsPaused() const { return m_player && !m_player->IsPlaying() && !m_player->IsRewound(); }
    void Pause();
    void Stop();
    // Every change of parts, tracks or bars begins with this. A recording goes on.
    void StopBeforeEdit();

    void SyncPending(bool perform);
    const CMidiStylesGroup& GetStyles() const { return m_styles; }
    void AddStyle(const std::shared_ptr<CMidiStyle>& style);
    void RemoveStyle(MidiGroupKind kind);
    void ReapplyStyles();

    // For the containers, just before they let the object go.
    void OnEventRemoved(CMidiTrackEvent& event);
    void OnTrackRemoved(CMidiTrack& track);

private:
    std::vector<CMidiObject*> GetChildren() const override;
    int GetSelectableLength() const override { return GetEndTime(); }
    void RenumberParts();

    CScoreDocument* m_document;
    int m_ownIdCounter = 0;
    int m_division = kDefaultDivision;
    bool m_tracksSeparated = true;
    bool m_channelsLocked = false;
    CMidiInstrumentList m_instruments{*this};
    CMidiStylesGroup m_styles;
    std::vector<std::unique_ptr<CMidiPart>> m_parts;
    CMidiTempo* m_defaultTempo = nullptr;
    std::unique_ptr<CMidiTempo> m_tempoOutsideTracks;
    std::unique_ptr<IMidiTransport> m_player;

    std::optional<MidiSnap> m_snap;
    int m_cursorTime = kNoCursor;
    TMidiPlayRange m_playRange;
    int m_playbackTranspose = 0;
    std::array<int, kDeviceCount> m_leftVolumes;
    std::array<int, kDeviceCount> m_rightVolumes;
};

} // namespace notavio
