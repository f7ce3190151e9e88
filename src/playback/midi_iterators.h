// Walking a song's events along play time, forwards or backwards. The iterators point into the model: when an event
// or a track is removed they have to be made anew, which is cheap.

#pragma once

#include "playback/played_bars.h"

#include <span>

namespace notavio {

class CMidiMeasure;
class CMidiTrack;
class CMidiTrackEvent;

enum class PlayDirection { Forward, Backward };

struct TMidiRecord {
    int time = 0;
    int partIndex = 0;
    int barIndex = 0;                 // among the part's played bars
    CMidiTrackEvent* event = nullptr; // null where the part jumps
};

class IMidiIterator {
public:
    virtual ~IMidiIterator() = default;

    // Null at the end.
    virtual const TMidiRecord* Current() const = 0;
    virtual void Step() = 0;
};

class CMidiTrackIterator final : public IMidiIterator {
public:
    // Starts at the first event from that time on, or going backwards at the last one before it. The conductor track
    // reports the jumps for its whole part, and only forwards.
    CMidiTrackIterator(const CMidiTrack& track, const CPlayedBars& bars, PlayDirection direction, int time);

    const TMidiRecord* Current() const override { return IsAtEnd() ? nullptr : &m_record; }
    void Step() override;

private:
    bool IsAtEnd() const { return m_record.barIndex < 0 || m_record.barIndex >= m_bars->GetCount(); }
    const CMidiMeasure* GetPlayedMeasure() const;

    const CMidiTrack* m_track;
    const CPlayedBars* m_bars;
    bool m_forward;
    TMidiRecord m_record;
};

// All tracks of all parts as one stream.
class CMidiFlatIterator final : public IMidiIterator {
public:
    CMidiFlatIterator(std::span<const CPlayedBars> parts, PlayDirection direction, int time);

    const TMidiRecord* Current() const override { return m_tracks.empty() ? nullptr : m_tracks[m_current].Current(); }
    void Step() override;

private:
    void ChooseCurrent();

    std::vector<CMidiTrackIterator> m_tracks;
    std::size_t m_current = 0;
    bool m_forward;
};

} // namespace notavio
