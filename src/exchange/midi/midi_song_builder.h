// Builds a song from the events of a MIDI file, which have to come in the order of time. It appends bars as they are
// needed, pairs note-offs with their notes and low bytes with their controllers, and gives every channel an instrument
// for each program that it plays.
//
// A few bytes can ask for any amount of silence, so the size of the song is limited.

#pragma once

#include "base/bytes.h"
#include "base/result.h"
#include "model/midi/midi_types.h"

#include <array>
#include <map>
#include <memory>
#include <optional>

namespace notavio {

class CMidi;
class CMidiControlEvent;
class CMidiInstrument;
class CMidiNote;
class CMidiSystem;
class CMidiTrack;
class CMidiTrackEvent;

class CMidiSongBuilder {
public:
    static constexpr const char* kTooLong = "Event delta-time too big, track droped";

    explicit CMidiSongBuilder(CMidi& midi) : m_midi(midi) {}

    // Tracks are numbered as in the file. An error without a message means that an event's data made no sense.
    CStatus CreateTracks(int format, int trackCount, int division);
    CStatus AddChannelEvent(int track, int time, MidiStatus status, int channel, TByteSpan data);
    CStatus AddSystemEvent(int track, int time, MidiStatus status, TByteSpan data);
    CStatus AddMetaEvent(int track, int time, int type, TByteSpan data);
    // Also ends the track's notes that still sound.
    CStatus EndTrack(int track, int time);

private:
    struct TChannelReadState {
        CMidiInstrument* instrument = nullptr;
        // By key, the latest last. A note-off in one track can end a note of another.
        std::map<int, std::vector<CMidiNote*>> pendingNotes;
        std::array<CMidiControlEvent*, midi_controller::kLowByteOffset> awaitingLowByte{};
    };

    struct TTrackState {
        CMidiTrack* track = nullptr;
        std::optional<int> channel; // Of the last channel event or channel prefix.
    };

    CMidiInstrument& GetChannelInstrument(int channel);
    CMidiInstrument& ChooseInstrumentFor(int channel, int program);
    // Null when the song would grow too large.
    CMidiSystem* FindSystemAt(const CMidiTrack& track, int time, OnBarline rule = OnBarline::NextBar);
    CStatus AddEventAt(CMidiTrack& track, int time, std::unique_ptr<CMidiTrackEvent> event);
    CStatus AddTimeSignature(CMidiTrack& track, int time, TByteSpan data);
    bool MergeLowByte(TChannelReadState& channel, int time, const CMidiControlEvent& event);
    CStatus EndNote(CMidiNote& note, int time, int releaseVelocity);
    CStatus EndLatestNote(int channel, int key, int time, int releaseVelocity);

    CMidi& m_midi;
    std::vector<TTrackState> m_tracks;
    std::array<TChannelReadState, kMidiChannelCount> m_channels;
    std::int64_t m_measureCount = 0;
    std::int64_t m_tiedNoteCount = 0;
};

} // namespace notavio
