#include "model/operations/midi_operation.h"

#include "model/midi/midi.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_note.h"
#include "model/midi/midi_part.h"
#include "model/midi/midi_system.h"
#include "model/midi/midi_track.h"

namespace notavio {

TMidiPath TMidiPath::Of(const CMidiPart& part)
{
    return {&part.GetMidi(), part.GetId()};
}

TMidiPath TMidiPath::Of(const CMidiSystem& system)
{
    TMidiPath path = Of(system.GetPart());
    path.systemId = system.GetId();
    return path;
}

TMidiPath TMidiPath::Of(const CMidiTrack& track)
{
    TMidiPath path = Of(track.GetPart());
    path.trackId = track.GetId();
    return path;
}

TMidiPath TMidiPath::Of(const CMidiMeasure& measure)
{
    TMidiPath path = Of(measure.GetSystem());
    path.trackId = measure.GetTrack().GetId();
    return path;
}

TMidiPath TMidiPath::Of(const CMidiTrackEvent& event)
{
    const CMidiNote* note = AsMidiNote(&event);
    const CMidiTrackEvent& target = note && !note->IsLinked() ? note->GetFirstTied() : event;
    TMidiPath path = target.GetMeasure() ? Of(*target.GetMeasure()) : TMidiPath{};
    path.eventId = target.GetId();
    return path;
}

CMidiPart* TMidiPath::ResolvePart() const
{
    return midi ? midi->FindPartById(partId) : nullptr;
}

CMidiSystem* TMidiPath::ResolveSystem() const
{
    const CMidiPart* part = ResolvePart();
    return part ? part->FindSystemById(systemId) : nullptr;
}

CMidiTrack* TMidiPath::ResolveTrack() const
{
    const CMidiPart* part = ResolvePart();
    return part ? part->FindTrackById(trackId) : nullptr;
}

CMidiMeasure* TMidiPath::ResolveMeasure() const
{
    const CMidiSystem* system = ResolveSystem();
    const CMidiTrack* track = ResolveTrack();
    return system && track ? system->GetMeasure(*track) : nullptr;
}

CMidiTrackEvent* TMidiPath::ResolveEvent() const
{
    const CMidiMeasure* measure = ResolveMeasure();
    CMidiTrackEvent* event = measure ? measure->FindEventById(eventId) : nullptr;
    // An event that a shortened bar left beyond its end lands in the next bar when it is moved back.
    const CMidiTrack* track = event ? nullptr : ResolveTrack();
    for (measure = track ? track->GetFirstMeasure() : nullptr; measure && !event; measure = measure->GetNext())
        event = measure->FindEventById(eventId);
    return event;
}

CMidiInstrument* TMidiPath::ResolveInstrument(int id) const
{
    return midi && id != kNoMidiId ? midi->GetInstrumentList().FindById(id) : nullptr;
}

} // namespace notavio
