// Keeps the engine's buffer filled with a song's events, ahead of the clock, and turns what the engine has played into
// what the user sees. One feeder serves one run, from a start to the next stop. Times are play time.

#pragma once

#include "model/score/score_object.h"
#include "playback/engine/midi_engine.h"
#include "playback/midi_iterators.h"

#include <deque>

namespace notavio {

class CMidi;
class CMidiDeviceManager;
class CMidiNote;

struct TPlaySpan {
    int position = 0; // where this run begins
    int start = 0;    // where a loop goes back to
    int end = 0;
    bool loop = false;
};

class CMidiPlayFeeder {
public:
    // The parts must outlive the feeder.
    CMidiPlayFeeder(CMidi& midi, std::span<const CPlayedBars> parts, CMidiEngine& engine, CMidiDeviceManager& devices,
                    const TPlaySpan& span);
    // Takes the highlights away.
    ~CMidiPlayFeeder();

    void Feed();
    bool HasFedEverything() const { return m_finished; }
    // The engine has played everything up to that record.
    void OnTaken(TCookie cookie);

private:
    struct THeldNote {
        const CMidiNote* first; // of its tie chain
        int partIndex;
        ObjectId symbolId;
        TShortMessage noteOff;
    };
    // What is to be shown once a record has been played.
    struct TInFlight {
        TCookie cookie = kNoCookie;
        const CMidiTrackEvent* setting = nullptr;
        ObjectId symbolId = kNoId;
        bool highlight = false;
    };

    void BeginAt(int position);
    void FeedRecord(const TMidiRecord& record);
    void FeedSetting(int time, const CMidiTrackEvent& event);
    void StartNote(const TMidiRecord& record, CMidiNote& note);
    void EndNotes(int time, const std::function<bool(const THeldNote&)>& isEnded);
    void EndSpan();
    void Put(int time, const TEngineMessage& message, TInFlight shown);
    void Show(const TInFlight& record);

    CMidi& m_midi;
    std::span<const CPlayedBars> m_parts;
    CMidiEngine& m_engine;
    CMidiDeviceManager& m_devices;
    TPlaySpan m_span;

    std::optional<CMidiFlatIterator> m_iterator;
    bool m_finished = false;
    std::vector<THeldNote> m_heldNotes;
    std::deque<TInFlight> m_inFlight;
    TCookie m_lastCookie = kNoCookie;
    std::vector<ObjectId> m_highlighted;
};

// Sounds the events between two positions, in the direction of the move, for a position that the user drags.
void Scrub(std::span<const CPlayedBars> parts, CMidiEngine& engine, int from, int to);

} // namespace notavio
