#include "model/operations/midi_structure_operations.h"

#include "model/midi/meta_events.h"
#include "model/midi/midi.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_part.h"
#include "model/midi/midi_system.h"
#include "model/midi/midi_track.h"

namespace notavio {

COpMidiDivisionChg::COpMidiDivisionChg(CMidi& midi, int division)
    : CMidiSwapOperation({&midi}, midi.GetDivision(), division)
{
}

bool COpMidiDivisionChg::Apply()
{
    m_path.midi->ChangeDivision(m_newValue);
    return true;
}

COpMidiTimeSignatureChg::COpMidiTimeSignatureChg(const CMidiSystem& system, const TMidiMeter& meter)
    : CMidiSwapOperation(TMidiPath::Of(system), {system.GetTimeSignature()}, {meter})
{
    if (const CMidiTimeSignature* event = system.GetTimeSignatureEvent())
        m_oldValue.eventId = m_newValue.eventId = event->GetId();
    else if (!system.GetPrev() || system.GetPrev()->GetTimeSignature() != meter)
        m_newValue.eventId = m_path.midi->NewId();
}

bool COpMidiTimeSignatureChg::Apply()
{
    CMidiSystem* system = m_path.ResolveSystem();
    if (!system || !system->GetFirstMeasure())
        return false;
    system->AssignTimeSignature(m_newValue.meter);
    CMidiTimeSignature* event = system->GetTimeSignatureEvent();
    if (event && m_newValue.eventId == kNoMidiId)
        event->DetachFromMeasure();
    else if (!event && m_newValue.eventId != kNoMidiId)
        system->GetFirstMeasure()->AddEvent(std::make_unique<CMidiTimeSignature>(m_newValue.eventId));
    return true;
}

COpMidiInstrumentChg::COpMidiInstrumentChg(const CMidiInstrument& instrument, int program)
    : CMidiSwapOperation({instrument.GetMidi()}, instrument.GetOwnSettings().program, program),
      m_instrumentId(instrument.GetId())
{
}

bool COpMidiInstrumentChg::Apply()
{
    CMidiInstrument* instrument = m_path.ResolveInstrument(m_instrumentId);
    if (instrument)
        instrument->SetProgram(m_newValue);
    return instrument != nullptr;
}

CMidiInstrumentImage::CMidiInstrumentImage(const CMidiInstrument& instrument)
    : CMidiInstrumentImage(*instrument.GetMidi(), instrument.GetId(), instrument.GetOwnSettings())
{
}

CMidiInstrumentImage::CMidiInstrumentImage(CMidi& midi, int id, TMidiInstrumentSettings settings)
    : m_midi(&midi), m_id(id), m_settings(std::move(settings))
{
}

bool CMidiInstrumentImage::Insert() const
{
    m_midi->GetInstrumentList().AddInstrument(std::make_unique<CMidiInstrument>(m_id, m_settings));
    return true;
}

bool CMidiInstrumentImage::Remove() const
{
    CMidiInstrument* instrument = m_midi->GetInstrumentList().FindById(m_id);
    return instrument && m_midi->GetInstrumentList().RemoveInstrument(*instrument);
}

CMidiTrackImage::CMidiTrackImage(const CMidiTrack& track)
    : CMidiTrackImage(track.GetPart(), track.GetId(), track.GetIndex(), track.GetName())
{
}

CMidiTrackImage::CMidiTrackImage(const CMidiPart& part, int id, int index, std::string name)
    : m_path(TMidiPath::Of(part)), m_index(index), m_name(std::move(name))
{
    m_path.trackId = id;
}

bool CMidiTrackImage::Insert() const
{
    CMidiPart* part = m_path.ResolvePart();
    if (!part)
        return false;
    auto track = std::make_unique<CMidiTrack>(m_path.trackId, *part);
    track->SetNameRaw(m_name);
    part->InsertTrack(m_index, std::move(track));
    return true;
}

bool CMidiTrackImage::Remove() const
{
    CMidiTrack* track = m_path.ResolveTrack();
    if (track)
        track->GetPart().RemoveTrack(*track);
    return track != nullptr;
}

CMidiSystemImage::CMidiSystemImage(const CMidiPart& part, int id, int index)
    : m_path(TMidiPath::Of(part)), m_index(index)
{
    m_path.systemId = id;
}

bool CMidiSystemImage::Insert() const
{
    CMidiPart* part = m_path.ResolvePart();
    if (part)
        part->InsertSystem(m_path.systemId, m_index, false);
    return part != nullptr;
}

bool CMidiSystemImage::Remove() const
{
    CMidiSystem* system = m_path.ResolveSystem();
    if (system)
        system->GetPart().RemoveSystem(*system);
    return system != nullptr;
}

CMidiMeasureImage::CMidiMeasureImage(const CMidiMeasure& measure)
    : m_path(TMidiPath::Of(measure)), m_id(measure.GetId())
{
}

CMidiMeasureImage::CMidiMeasureImage(const CMidiTrack& track, const CMidiSystem& system, int id)
    : m_path(TMidiPath::Of(system)), m_id(id)
{
    m_path.trackId = track.GetId();
}

bool CMidiMeasureImage::Insert() const
{
    CMidiSystem* system = m_path.ResolveSystem();
    CMidiTrack* track = m_path.ResolveTrack();
    return system && track && track->InsertMeasure(*system, m_id);
}

bool CMidiMeasureImage::Remove() const
{
    CMidiMeasure* measure = m_path.ResolveMeasure();
    if (measure)
        measure->GetTrack().RemoveMeasure(*measure);
    return measure != nullptr;
}

} // namespace notavio
