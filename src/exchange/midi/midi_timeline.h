// A track as it is heard from beginning to end: its events at their times in the performance, bar after played bar.

#pragma once

#include "model/midi/track_event.h"

#include <span>

namespace notavio {

class CMidiSystem;

struct TTimedMidiEvent {
    std::int64_t time = 0;
    MidiEventRank rank = MidiEventRank::Ordinary;
    const CMidiTrackEvent* event = nullptr;
    bool endsNote = false; // The event is a note, and this is its note-off.
};

struct TMidiTimeline {
    std::vector<TTimedMidiEvent> events; // Not yet sorted, and without the end of the track.
    std::int64_t end = 0;
};

// Tied notes become one note for as long as their bars follow each other. After a jump they are struck anew, and the
// tempo and signatures of the place jumped to are stated again.
TMidiTimeline UnfoldMidiTrack(const CMidiTrack& track, std::span<CMidiSystem* const> playedBars);

} // namespace notavio
