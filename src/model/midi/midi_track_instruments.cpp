// The instruments that a track uses, and the program changes that announce them.

#include "model/midi/channel_events.h"
#include "model/midi/midi.h"
#include "model/midi/midi_hints.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_note.h"
#include "model/midi/midi_part.h"
#include "model/midi/midi_track.h"

namespace notavio {

namespace {

std::vector<CMidiProgramChange*> ListAutoProgramChanges(const CMidiMeasure& measure)
{
    std::vector<CMidiProgramChange*> changes;
    for (const auto& event : measure.GetEvents()) {
        auto* change = event->Is(CMidiProgramChange::kKind) ? static_cast<CMidiProgramChange*>(event.get()) : nullptr;
        if (change && change->IsAutomatic())
            changes.push_back(change);
    }
    return changes;
}

} // namespace

int CMidiTrack::GetUseCount(const CMidiInstrument* instrument) const
{
    const auto use = std::ranges::find(m_uses, instrument, &TInstrumentUse::instrument);
    return use == m_uses.end() ? 0 : use->eventCount;
}

std::vector<CMidiInstrument*> CMidiTrack::GetUsedInstruments(bool onlyWithNotes) const
{
    std::vector<CMidiInstrument*> instruments;
    for (const TInstrumentUse& use : m_uses) {
        if (!onlyWithNotes || use.noteCount > 0)
            instruments.push_back(use.instrument);
    }
    return instruments;
}

CMidiInstrument& CMidiTrack::GetVoiceInstrument(int voice)
{
    CMidiInstrumentList& instruments = m_part.GetMidi().GetInstrumentList();
    CMidiInstrument* instrument = instruments.FindById(m_voiceInstrumentIds.at(voice));
    if (!instrument) {
        instrument = &instruments.CreateInstrument();
        m_voiceInstrumentIds[voice] = instrument->GetId();
    }
    instrument->SetScoreLink(GetStaff(), voice);
    return *instrument;
}

CMidiInstrument* CMidiTrack::GetMainInstrument()
{
    for (const TMidiEventKind kind : {CMidiProgramChange::kKind, CMidiNote::kKind}) {
        if (const CMidiTrackEvent* first = FindNextEvent(nullptr, kind); first && first->GetInstrument())
            return first->GetInstrument();
    }
    if (IsLinked())
        return &GetVoiceInstrument(0);
    return m_uses.empty() ? nullptr : m_uses.front().instrument;
}

CMidiInstrument* CMidiTrack::GetInstrumentAt(int time)
{
    if (IsLinked())
        return GetMainInstrument();
    const CMidiTrackEvent* change = FindEventBefore(time + 1, CMidiProgramChange::kKind);
    return change ? change->GetInstrument() : nullptr;
}

CMidiProgramChange* CMidiTrack::FindProgramChange(int time, int channel, int port) const
{
    for (CMidiTrackEvent* change = FindEventBefore(time + 1, CMidiProgramChange::kKind); change;
         change = FindPrevEvent(change, CMidiProgramChange::kKind)) {
        const CMidiInstrument* instrument = change->GetInstrument();
        if (instrument && instrument->GetChannel() == channel && instrument->GetPort() == port)
            return static_cast<CMidiProgramChange*>(change);
    }
    return nullptr;
}

void CMidiTrack::AddInstrumentUse(CMidiInstrument& instrument, bool isNote)
{
    auto use = std::ranges::find(m_uses, &instrument, &TInstrumentUse::instrument);
    if (use == m_uses.end())
        use = m_uses.insert(use, {&instrument});
    const bool isFirstEvent = ++use->eventCount == 1;
    const bool isFirstNote = isNote && ++use->noteCount == 1;

    if (isFirstEvent && KeepsAutoProgramChanges() && !FindAutoProgramChange(instrument)) {
        auto change = std::make_unique<CMidiProgramChange>(m_part.GetMidi().NewId(), 0, true);
        change->SetInstrument(&instrument);
        m_firstMeasure->AddEvent(std::move(change));
    }
    if (isFirstNote)
        m_part.GetMidi().SendHint(CMidiHint(MidiHintKind::NoteInstruments));
}

void CMidiTrack::RemoveInstrumentUse(CMidiInstrument& instrument, bool isNote)
{
    const auto use = std::ranges::find(m_uses, &instrument, &TInstrumentUse::instrument);
    const bool wasLastNote = isNote && --use->noteCount == 0;
    if (--use->eventCount == 0) {
        m_uses.erase(use);
    } else if (use->eventCount == 1) {
        if (CMidiTrackEvent* lastUser = FindAutoProgramChange(instrument))
            lastUser->DetachFromMeasure();
    }
    if (wasLastNote)
        m_part.GetMidi().SendHint(CMidiHint(MidiHintKind::NoteInstruments));
}

CMidiTrackEvent* CMidiTrack::FindAutoProgramChange(const CMidiInstrument& instrument) const
{
    for (CMidiProgramChange* change : ListAutoProgramChanges(*m_firstMeasure)) {
        if (change->GetInstrument() == &instrument)
            return change;
    }
    return nullptr;
}

void CMidiTrack::MoveAutoProgramChanges(CMidiMeasure& from, CMidiMeasure& to)
{
    for (CMidiProgramChange* change : ListAutoProgramChanges(from))
        change->AttachToMeasure(to);
}

} // namespace notavio
