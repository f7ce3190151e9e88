#include "playback/midi_iterators.h"

#include "model/midi/midi_measure.h"
#include "model/midi/midi_part.h"
#include "model/midi/midi_system.h"
#include "model/midi/midi_track.h"
#include "model/midi/track_event.h"

#include <tuple>

namespace notavio {

namespace {

// On one tick, what ends a bar comes before the jump that follows it, and that before what the next bar begins with.
bool Precedes(const TMidiRecord& first, const TMidiRecord& second)
{
    const auto key = [](const TMidiRecord& record) {
        return std::tuple(record.time, record.partIndex, record.barIndex, record.event != nullptr);
    };
    return key(first) < key(second);
}

} // namespace

CMidiTrackIterator::CMidiTrackIterator(const CMidiTrack& track, const CPlayedBars& bars, PlayDirection direction,
                                       int time)
    : m_track(&track),
      m_bars(&bars),
      m_forward(direction == PlayDirection::Forward),
      m_record{.partIndex = bars.GetPart().GetIndex(), .barIndex = bars.IndexAt(m_forward ? time : time - 1)}
{
    // A note may be performed a little before its bar, and must not be lost when that bar is the first.
    const auto isPassed = [&] { return m_forward ? time > 0 && m_record.time < time : m_record.time >= time; };
    do
        Step();
    while (!IsAtEnd() && isPassed());
}

void CMidiTrackIterator::Step()
{
    while (!IsAtEnd()) {
        if (const CMidiMeasure* measure = GetPlayedMeasure())
            m_record.event = m_forward ? measure->GetNextEvent(m_record.event) : measure->GetPrevEvent(m_record.event);
        if (m_record.event) {
            m_record.time = m_bars->GetStart(m_record.barIndex) + m_record.event->GetTime();
            return;
        }
        m_record.barIndex += m_forward ? 1 : -1;
        if (m_forward && m_track->IsConductor() && !IsAtEnd() && m_bars->FollowsJump(m_record.barIndex)) {
            m_record.time = m_bars->GetStart(m_record.barIndex);
            return;
        }
    }
}

const CMidiMeasure* CMidiTrackIterator::GetPlayedMeasure() const
{
    if (m_record.event)
        return m_record.event->GetMeasure();
    const CMidiMeasure* measure = m_bars->GetBar(m_record.barIndex).GetMeasure(*m_track);
    return measure ? &measure->GetPlayedMeasure() : nullptr;
}

CMidiFlatIterator::CMidiFlatIterator(std::span<const CPlayedBars> parts, PlayDirection direction, int time)
    : m_forward(direction == PlayDirection::Forward)
{
    for (const CPlayedBars& bars : parts)
        for (const std::unique_ptr<CMidiTrack>& track : bars.GetPart().GetTracks())
            m_tracks.emplace_back(*track, bars, direction, time);
    ChooseCurrent();
}

void CMidiFlatIterator::Step()
{
    if (m_tracks.empty())
        return;
    m_tracks[m_current].Step();
    ChooseCurrent();
}

void CMidiFlatIterator::ChooseCurrent()
{
    const TMidiRecord* best = nullptr;
    for (std::size_t index = 0; index < m_tracks.size(); ++index) {
        const TMidiRecord* record = m_tracks[index].Current();
        if (record && (!best || Precedes(*record, *best) == m_forward)) {
            best = record;
            m_current = index;
        }
    }
}

} // namespace notavio
