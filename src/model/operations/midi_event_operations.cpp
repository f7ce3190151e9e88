#include "model/operations/midi_event_operations.h"

#include "model/midi/midi.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_track.h"

namespace notavio {

namespace {

int IdOf(const CMidiInstrument* instrument)
{
    return instrument ? instrument->GetId() : kNoMidiId;
}

const CMidiTrackEvent& GetChainStart(const CMidiTrackEvent& event)
{
    const CMidiNote* note = AsMidiNote(&event);
    return note ? note->GetFirstTied() : event;
}

int GetChainLength(const CMidiTrackEvent& event)
{
    const CMidiNote* note = AsMidiNote(&event);
    return note ? note->GetTiedDuration() : 0;
}

} // namespace

void TMidiKeyVelocity::Set(CMidiNote& note, const TMidiKeyVelocity& value)
{
    note.SetVelocities(value.velocity, value.velocity, true);
    note.SetKey(value.key);
    // The pitches of a score's tied notes are the score's business.
    for (CMidiNote* tied = &note.GetFirstTied(); tied && !note.IsLinked(); tied = tied->GetNextTie())
        tied->SetKey(value.key);
}

void TMidiControlValue::Set(CMidiControlEvent& event, const TMidiControlValue& value)
{
    event.SetController(value.controller);
    event.SetValue(value.value);
}

COpMidiEventInstrChg::COpMidiEventInstrChg(const CMidiTrackEvent& event, const CMidiInstrument* instrument)
    : CMidiSwapOperation(TMidiPath::Of(event), IdOf(event.GetInstrument()), IdOf(instrument))
{
}

bool COpMidiEventInstrChg::Apply()
{
    CMidiTrackEvent* event = m_path.ResolveEvent();
    CMidiInstrument* instrument = m_path.ResolveInstrument(m_newValue);
    if (!event || IdOf(instrument) != m_newValue)
        return false;
    event->SetInstrument(instrument);
    return true;
}

COpMidiEventChanChg::COpMidiEventChanChg(const CMidiEvent& event, int channel)
    : CMidiAtomOperation(TMidiPath::Of(event)), m_channel(channel)
{
}

bool COpMidiEventChanChg::Apply()
{
    CMidiTrackEvent* event = m_path.ResolveEvent();
    if (!event)
        return false;
    CMidiInstrument* instrument = m_path.midi->GetInstrumentList().FindByChannel(m_channel);
    m_change = std::make_unique<COpMidiEventInstrChg>(*event, instrument ? instrument
                                                                         : &m_path.midi->CreateInstrument(m_channel));
    return m_change->Apply();
}

std::unique_ptr<COperation> COpMidiEventChanChg::CreateInverse() const
{
    return m_change->CreateInverse();
}

COpMidiEventTimeDurationChg::COpMidiEventTimeDurationChg(const CMidiTrackEvent& event, std::optional<int> absTime,
                                                         std::optional<int> length, OnBarline rule)
    : CMidiAtomOperation(TMidiPath::Of(GetChainStart(event))), m_landing(m_path)
{
    const CMidiTrackEvent& first = GetChainStart(event);
    const OnBarline formerRule = first.GetTime() > 0 ? OnBarline::PreviousBar : OnBarline::NextBar;
    m_from = {first.GetAbsTime(), GetChainLength(first), formerRule, first.GetMeasure()->IndexOf(first)};
    m_to = {absTime.value_or(m_from.time), length.value_or(m_from.length), rule};
}

bool COpMidiEventTimeDurationChg::Apply()
{
    CMidiTrackEvent* event = m_path.ResolveEvent();
    if (!event)
        return false;
    CMidiTrack& track = *event->GetTrack();
    CMidiNote* note = AsMidiNote(event);
    if (!(note ? track.MoveNote(*note, m_to.time, m_to.length) : track.PlaceEvent(*event, m_to.time, m_to.rule)))
        return false;
    event->GetMeasure()->Reposition(*event, m_to.index);
    m_landing = TMidiPath::Of(*event);
    return true;
}

std::unique_ptr<COperation> COpMidiEventTimeDurationChg::CreateInverse() const
{
    auto inverse = std::make_unique<COpMidiEventTimeDurationChg>(*this);
    std::swap(inverse->m_path, inverse->m_landing);
    std::swap(inverse->m_from, inverse->m_to);
    return inverse;
}

CMidiEventImage::CMidiEventImage(const CMidiTrackEvent& event)
{
    const CMidiTrackEvent& first = GetChainStart(event);
    m_path = TMidiPath::Of(first);
    m_values = first.CloneValues();
    m_instrumentId = IdOf(first.GetInstrument());
    m_length = GetChainLength(first);
    m_index = first.GetMeasure()->IndexOf(first);
}

CMidiEventImage::CMidiEventImage(const CMidiMeasure& measure, int id, int time, const CMidiTrackEvent& values,
                                 const CMidiInstrument* instrument, int length)
    : m_path(TMidiPath::Of(measure)), m_instrumentId(IdOf(instrument)), m_length(length)
{
    m_path.eventId = id;
    std::unique_ptr<CMidiTrackEvent> copy = values.CloneValues();
    copy->SetId(id);
    copy->SetTimes(time, time);
    m_values = std::move(copy);
}

bool CMidiEventImage::Insert() const
{
    CMidiMeasure* measure = m_path.ResolveMeasure();
    CMidiInstrument* instrument = m_path.ResolveInstrument(m_instrumentId);
    if (!measure || IdOf(instrument) != m_instrumentId)
        return false;
    CMidiTrackEvent& event = measure->AddEvent(m_values->CloneValues());
    event.SetInstrument(instrument);
    if (CMidiNote* note = AsMidiNote(&event))
        measure->GetTrack().SetNoteLength(*note, m_length);
    event.GetMeasure()->Reposition(event, m_index);
    return true;
}

bool CMidiEventImage::Remove() const
{
    CMidiTrackEvent* event = m_path.ResolveEvent();
    if (!event)
        return false;
    if (CMidiNote* note = AsMidiNote(event))
        event->GetTrack()->SetNoteLength(*note, 0);
    event->DetachFromMeasure();
    return true;
}

} // namespace notavio
