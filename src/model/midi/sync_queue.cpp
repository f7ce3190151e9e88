#include "model/midi/sync_queue.h"

#include "model/midi/midi.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_system.h"
#include "model/midi/midi_track.h"

namespace notavio {

void CMidiSyncQueue::Add(CMidiMeasure& measure)
{
    if (!std::exchange(measure.m_queued, true))
        m_queued.push_back(&measure);
}

void CMidiSyncQueue::Remove(CMidiMeasure& measure)
{
    if (std::exchange(measure.m_queued, false))
        *std::ranges::find(m_queued, &measure) = nullptr;
}

void CMidiSyncQueue::Clear()
{
    for (CMidiMeasure* measure : std::exchange(m_queued, {})) {
        if (measure)
            measure->m_queued = false;
    }
}

template <class Function>
void CMidiSyncQueue::ForEachOfFirst(std::size_t count, Function function)
{
    // By index, since the function may add measures.
    for (std::size_t i = 0; i < std::min(count, m_queued.size()); ++i) {
        if (CMidiMeasure* measure = m_queued[i])
            function(*measure);
    }
}

void CMidiSyncQueue::AddDependents(bool askGroups)
{
    ForEachOfFirst(m_queued.max_size(), [&](CMidiMeasure& measure) {
        measure.Invalidate(askGroups);
        if (CMidiMeasure* conductor = measure.GetSystem().GetFirstMeasure())
            Add(*conductor);
    });
}

void CMidiSyncQueue::Flush(bool perform)
{
    if (m_flushing)
        return;
    std::erase(m_queued, nullptr);
    if (m_queued.empty())
        return;

    m_flushing = true;
    AddDependents(perform);
    std::ranges::sort(m_queued, {}, [](const CMidiMeasure* measure) {
        return std::pair(measure->GetSystem().GetIndex(), -measure->GetTrack().GetIndex());
    });
    m_queued.front()->GetMidi().EnsureTempo();

    const std::size_t count = m_queued.size();
    ForEachOfFirst(count, [](CMidiMeasure& measure) { measure.Resynchronise(false); });
    if (perform)
        ForEachOfFirst(count, [](CMidiMeasure& measure) { measure.ApplyPerformance(); });
    Clear();
    m_flushing = false;
}

} // namespace notavio
