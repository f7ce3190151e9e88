// What a part does by channel: finding the instrument in force on one, and sorting events into a track for each.

#include "model/midi/channel_events.h"
#include "model/midi/midi_instrument.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_note.h"
#include "model/midi/midi_part.h"
#include "model/midi/midi_system.h"
#include "model/midi/midi_track.h"
#include "model/midi/text_events.h"
#include "model/operations/undo_transaction.h"

namespace notavio {

namespace {

using TOutput = std::pair<int, int>; // Port and channel.
using TInstrumentsInForce = std::map<TOutput, CMidiInstrument*>;
using TChannelTracks = std::array<CMidiTrack*, kMidiChannelCount>;

// Of tied notes only the first, since they change their instrument together.
std::vector<CMidiTrackEvent*> ListChannelEventsByTime(std::span<CMidiTrack* const> tracks)
{
    std::vector<CMidiTrackEvent*> events;
    for (const CMidiTrack* track : tracks) {
        for (const CMidiMeasure* measure : track->GetMeasures()) {
            for (const auto& event : measure->GetEvents()) {
                const CMidiNote* note = AsMidiNote(event.get());
                if (event->IsChannelEvent() && event->GetInstrument() && !(note && note->GetPrevTie()))
                    events.push_back(event.get());
            }
        }
    }
    std::ranges::stable_sort(events, {},
                             [](const auto* event) { return std::pair(event->GetAbsTime(), event->GetRank()); });
    return events;
}

void RelinkTracks(CUndoTransaction& transaction, const CMidiPart& part, std::span<CMidiTrack* const> tracks)
{
    const CUndoGroup group(transaction, "Change midi channel");
    TInstrumentsInForce inAnyTrack;
    std::map<const CMidiTrack*, TInstrumentsInForce> inTrack;
    for (CMidiTrackEvent* event : ListChannelEventsByTime(tracks)) {
        CMidiInstrument* current = event->GetInstrument();
        const CMidiTrack* track = event->GetTrack();
        const TOutput output(current->GetPort(), current->GetChannel());
        if (event->Is(CMidiProgramChange::kKind)) {
            inTrack[track][output] = inAnyTrack[output] = current;
            continue;
        }
        if (track->KeepsAutoProgramChanges())
            continue; // There the instrument follows from the voice.

        CMidiInstrument* found = inTrack[track][output];
        if (!found)
            found = inAnyTrack[output];
        if (!found)
            found = part.FindInstrument(*event, current->GetChannel(), current->GetPort());
        // A program change for another channel says nothing about this one.
        if (found)
            event->ChangeInstrument(transaction, found);
    }
}

CMidiTrack* ChooseTrack(const CMidiTrackEvent& event, const TChannelTracks& channelTracks, CMidiTrack& fallback)
{
    if (event.IsConductorEvent() || event.Is(CMidiMetaEOT::kKind) || event.Is(CMidiMetaKeySignature::kKind))
        return event.GetTrack();
    const CMidiInstrument* instrument = event.GetInstrument();
    CMidiTrack* track = instrument ? channelTracks[instrument->GetChannel() % kMidiChannelCount] : nullptr;
    return track ? track : &fallback;
}

void DistributeEvents(CMidiMeasure& measure, const TChannelTracks& channelTracks, CMidiTrack& fallback)
{
    CMidiSystem& system = measure.GetSystem();
    for (CMidiTrackEvent* event : measure.ListPrimaryEvents()) {
        if (CMidiMeasure* target = system.GetMeasure(*ChooseTrack(*event, channelTracks, fallback)))
            event->AttachToMeasure(*target);
        if (!event->Is(CMidiMetaKeySignature::kKind))
            continue;
        for (int trackIndex = 1; trackIndex < system.GetMeasureSlotCount(); ++trackIndex)
            system.SetKeySignature(trackIndex, static_cast<CMidiMetaKeySignature*>(event)->GetKey());
    }
}

} // namespace

CMidiInstrument* CMidiPart::FindInstrument(const CMidiTrackEvent& event, int channel, int port) const
{
    const int time = event.GetAbsTime();
    const CMidiProgramChange* latest =
        event.GetTrack() ? event.GetTrack()->FindProgramChange(time, channel, port) : nullptr;
    if (latest)
        return latest->GetInstrument();
    for (const auto& track : m_tracks) {
        const CMidiProgramChange* change = track->FindProgramChange(time, channel, port);
        if (change && (!latest || change->GetAbsTime() > latest->GetAbsTime()))
            latest = change;
    }
    return latest ? latest->GetInstrument() : nullptr;
}

void CMidiPart::RelinkInstruments(CUndoTransaction& transaction)
{
    RelinkTracks(transaction, *this, PointersTo(m_tracks));
}

void CMidiTrack::RelinkInstruments(CUndoTransaction& transaction)
{
    RelinkTracks(transaction, m_part, std::array{this});
}

void CMidiPart::DistributeFirstTrack(bool byChannel)
{
    if (m_systems.empty() || m_tracks.empty())
        return;
    CMidiTrack& source = *m_tracks.front();
    const int end = source.GetEndOfTrack() ? source.GetEndOfTrack()->GetAbsTime() : GetEndTime();

    std::array<bool, kMidiChannelCount> isUsed{};
    for (const CMidiInstrument* instrument : source.GetUsedInstruments())
        isUsed[instrument->GetChannel() % kMidiChannelCount] = byChannel;
    TChannelTracks channelTracks{};
    for (int channel = 0, index = 1; channel < kMidiChannelCount; ++channel) {
        if (isUsed[channel]) {
            channelTracks[channel] = &InsertEmptyTrack(index++);
            channelTracks[channel]->SetEndOfTrack(end);
        }
    }
    CMidiTrack* fallback = GetTrackCount() > 1 ? GetTrack(1) : &source;
    if (!byChannel) {
        fallback = &InsertEmptyTrack(GetTrackCount());
        fallback->SetEndOfTrack(end);
    }

    for (CMidiMeasure* measure : source.GetMeasures())
        DistributeEvents(*measure, channelTracks, *fallback);
}

} // namespace notavio
