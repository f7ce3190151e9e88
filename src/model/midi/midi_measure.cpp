#include "model/midi/midi_measure.h"

#include "model/midi/channel_events.h"
#include "model/midi/midi.h"
#include "model/midi/midi_note.h"
#include "model/midi/midi_part.h"
#include "model/midi/midi_system.h"
#include "model/midi/midi_track.h"
#include "model/midi/text_events.h"
#include "model/operations/midi_structure_operations.h"
#include "model/score/measure.h"

namespace notavio {

namespace {

using TEventList = std::vector<std::unique_ptr<CMidiTrackEvent>>;

bool Precedes(const std::unique_ptr<CMidiTrackEvent>& first, const std::unique_ptr<CMidiTrackEvent>& second)
{
    return MidiEventPrecedes(*first, *second);
}

bool IsPrimary(const CMidiTrackEvent& event)
{
    if (event.Is(CMidiProgramChange::kKind))
        return !static_cast<const CMidiProgramChange&>(event).IsAutomatic();
    return !event.IsNoteOff();
}

template <class Predicate>
CMidiTrackEvent* FindFirst(const TEventList& events, Predicate matches, int begin = 0)
{
    for (int index = begin; index < std::ssize(events); ++index) {
        if (matches(*events[index]))
            return events[index].get();
    }
    return nullptr;
}

template <class Predicate>
CMidiTrackEvent* FindLast(const TEventList& events, Predicate matches, std::optional<int> end = {})
{
    for (int index = end.value_or(events.size()) - 1; index >= 0; --index) {
        if (matches(*events[index]))
            return events[index].get();
    }
    return nullptr;
}

} // namespace

CMidiMeasure::CMidiMeasure(int id, CMidiTrack& track, CMidiSystem& system)
    : CMidiRangeSelectionObject(id), m_track(track), m_system(&system)
{
}

CMidiMeasure::~CMidiMeasure()
{
    m_ownGroups.clear();
    Unlink();
    AbandonEvents();
    m_events.clear();
    LeaveNoteGroups();
    m_track.GetPart().GetSyncQueue().Remove(*this);
}

void CMidiMeasure::AbandonEvents()
{
    for (const auto& event : m_events)
        event->m_measure = nullptr;
}

CMidi& CMidiMeasure::GetMidi() const
{
    return m_track.GetPart().GetMidi();
}

CMeasure* CMidiMeasure::GetScoreMeasure() const
{
    return dynamic_cast<CMeasure*>(GetScoreTwin());
}

int CMidiMeasure::GetStart() const
{
    return m_system->GetStart();
}

int CMidiMeasure::GetLength() const
{
    return m_system->GetLength();
}

int CMidiMeasure::GetBeatLength() const
{
    return m_system->GetBeatLength();
}

int CMidiMeasure::ScoreDurationToTicks(int scoreTicks) const
{
    return m_system->ScoreDurationToTicks(scoreTicks);
}

const TMidiMeter& CMidiMeasure::GetTimeSignature() const
{
    return m_system->GetTimeSignature();
}

const CMidiMeasure& CMidiMeasure::GetPlayedMeasure() const
{
    const CMidiMeasure* measure = this;
    while (measure && measure->m_repeatsPrevious)
        measure = measure->m_prev;
    return measure ? *measure : *this;
}

std::vector<CMidiObject*> CMidiMeasure::GetChildren() const
{
    const std::vector<CMidiTrackEvent*> events = PointersTo(m_events);
    return {events.begin(), events.end()};
}

void CMidiMeasure::SelectChildrenInRange(unsigned voiceMask)
{
    const TMidiTimeRange& range = GetSelectedRange();
    for (const auto& event : m_events) {
        if (range.end >= 0 && event->GetTime() > range.end)
            break;
        const int voice = event->IsChannelEvent() ? static_cast<const CMidiEvent&>(*event).GetVoice() : -1;
        if ((range.start < 0 || event->GetTime() >= range.start) && (voice < 0 || voiceMask >> voice & 1))
            event->Select();
    }
}

std::vector<CMidiTrackEvent*> CMidiMeasure::ListPrimaryEvents() const
{
    std::vector<CMidiTrackEvent*> events = PointersTo(m_events);
    std::erase_if(events, [](const CMidiTrackEvent* event) { return !IsPrimary(*event); });
    return events;
}

std::vector<CMidiNote*> CMidiMeasure::ListNotes() const
{
    std::vector<CMidiNote*> notes;
    for (const auto& event : m_events) {
        if (CMidiNote* note = AsMidiNote(event.get()))
            notes.push_back(note);
    }
    return notes;
}

std::vector<CMidiTrackEvent*> CMidiMeasure::ListByOriginalTime() const
{
    std::vector<CMidiTrackEvent*> events = PointersTo(m_events);
    std::ranges::stable_sort(events, [](const CMidiTrackEvent* first, const CMidiTrackEvent* second) {
        return MidiEventPrecedes(*first, *second, TimeKind::Original);
    });
    return events;
}

int CMidiMeasure::IndexOf(const CMidiTrackEvent& event) const
{
    // From the back, since a measure that is being filled changes at its end.
    int index = static_cast<int>(m_events.size()) - 1;
    while (index >= 0 && m_events[index].get() != &event)
        --index;
    return index;
}

CMidiMeasure& CMidiMeasure::GetHomeOf(const CMidiTrackEvent& event)
{
    CMidiMeasure* conductor = event.IsConductorEvent() ? m_system->GetFirstMeasure() : nullptr;
    return conductor ? *conductor : *this;
}

void CMidiMeasure::InsertInOrder(std::unique_ptr<CMidiTrackEvent> event, int preferredIndex)
{
    auto place = m_events.begin() + std::clamp<std::ptrdiff_t>(preferredIndex, 0, std::ssize(m_events));
    if (place != m_events.begin() && Precedes(event, *std::prev(place)))
        place = std::upper_bound(m_events.begin(), place, event, Precedes);
    else if (place != m_events.end() && Precedes(*place, event))
        place = std::lower_bound(place, m_events.end(), event, Precedes);
    m_events.insert(place, std::move(event));
}

void CMidiMeasure::Enlist(std::unique_ptr<CMidiTrackEvent> event)
{
    event->m_measure = this;
    m_track.IndexEvent(*this, event->GetKind(), 1);
    InsertInOrder(std::move(event), static_cast<int>(m_events.size()));
}

std::unique_ptr<CMidiTrackEvent> CMidiMeasure::Delist(CMidiTrackEvent& event)
{
    GetMidi().OnEventRemoved(event);
    const auto place = m_events.begin() + IndexOf(event);
    std::unique_ptr<CMidiTrackEvent> taken = std::move(*place);
    m_events.erase(place);
    m_track.IndexEvent(*this, event.GetKind(), -1);
    event.m_measure = nullptr;
    return taken;
}

void CMidiMeasure::Admit(std::unique_ptr<CMidiTrackEvent> owned)
{
    CMidiTrackEvent& event = *owned;
    Enlist(std::move(owned));
    if (event.IsChannelEvent() && event.GetInstrument())
        m_track.AddInstrumentUse(*event.GetInstrument(), event.IsNote());
    event.OnMeasureChanged();
}

std::unique_ptr<CMidiTrackEvent> CMidiMeasure::RemoveEvent(CMidiTrackEvent& event)
{
    if (event.m_measure != this)
        return nullptr;
    std::unique_ptr<CMidiTrackEvent> taken = Delist(event);
    event.OnMeasureChanged();
    if (event.IsChannelEvent() && event.GetInstrument())
        m_track.RemoveInstrumentUse(*event.GetInstrument(), event.IsNote());
    return taken;
}

bool CMidiMeasure::AdoptEvent(CMidiTrackEvent& event)
{
    CMidiMeasure* former = event.m_measure;
    CMidiMeasure& home = GetHomeOf(event);
    if (!former || former == &home)
        return false;
    if (&former->m_track != &home.m_track) {
        home.Admit(former->RemoveEvent(event));
    } else {
        // The track goes on using the instrument, so its automatic program change stays.
        home.Enlist(former->Delist(event));
        event.OnMeasureChanged();
    }
    return true;
}

void CMidiMeasure::OnKindChanged(const CMidiTrackEvent& event, TMidiEventKind formerKind)
{
    m_track.IndexEvent(*this, formerKind, -1);
    m_track.IndexEvent(*this, event.GetKind(), 1);
    Reposition(event);
}

void CMidiMeasure::Reposition(const CMidiTrackEvent& event, std::optional<int> index)
{
    const int present = IndexOf(event);
    if (present < 0)
        return;
    std::unique_ptr<CMidiTrackEvent> taken = std::move(m_events[present]);
    m_events.erase(m_events.begin() + present);
    InsertInOrder(std::move(taken), index.value_or(present));
}

void CMidiMeasure::ClearEvents()
{
    m_ownGroups.clear();
    LeaveNoteGroups();
    const auto mayGo = [](const CMidiTrackEvent& event) { return IsPrimary(event) && !event.Is(CMidiMetaEOT::kKind); };
    while (CMidiTrackEvent* event = FindLast(m_events, mayGo))
        RemoveEvent(*event);
}

void CMidiMeasure::UnlinkEvents()
{
    for (const auto& event : m_events)
        event->Unlink();
}

CMidiTrackEvent* CMidiMeasure::FindEventById(int id) const
{
    return FindLast(m_events, [id](const CMidiTrackEvent& event) { return event.GetId() == id; });
}

CMidiNote* CMidiMeasure::FindNote(int time, int key) const
{
    return AsMidiNote(FindFirst(m_events, [&](const CMidiTrackEvent& event) {
        return event.IsNote() && event.GetTime() == time && AsMidiNote(&event)->GetKey() == key;
    }));
}

CMidiTrackEvent* CMidiMeasure::GetLastEventBefore(int time, TimeKind kind) const
{
    return FindLast(m_events, [&](const CMidiTrackEvent& event) { return event.GetTime(kind) < time; });
}

CMidiTrackEvent* CMidiMeasure::GetFirstEventFrom(int time, TimeKind kind) const
{
    return FindFirst(m_events, [&](const CMidiTrackEvent& event) { return event.GetTime(kind) >= time; });
}

CMidiTrackEvent* CMidiMeasure::FindLastBefore(int time, TMidiEventKind kind) const
{
    return FindLast(m_events, [&](const CMidiTrackEvent& event) { return event.GetTime() < time && event.Is(kind); });
}

CMidiTrackEvent* CMidiMeasure::FindFirstFrom(int time, TMidiEventKind kind) const
{
    return FindFirst(m_events, [&](const CMidiTrackEvent& event) { return event.GetTime() >= time && event.Is(kind); });
}

CMidiTrackEvent* CMidiMeasure::FindNext(const CMidiTrackEvent* event, std::optional<TMidiEventKind> kind) const
{
    const auto matches = [&](const CMidiTrackEvent& other) { return !kind || other.Is(*kind); };
    return FindFirst(m_events, matches, event ? IndexOf(*event) + 1 : 0);
}

CMidiTrackEvent* CMidiMeasure::FindPrev(const CMidiTrackEvent* event, std::optional<TMidiEventKind> kind) const
{
    const auto matches = [&](const CMidiTrackEvent& other) { return !kind || other.Is(*kind); };
    return FindLast(m_events, matches, event ? std::optional(IndexOf(*event)) : std::nullopt);
}

bool CMidiMeasure::HasSelection() const
{
    return IsSelected() || std::ranges::any_of(m_events, &CMidiTrackEvent::IsSelected);
}

bool CMidiMeasure::HasMarkedEvent() const
{
    return std::ranges::any_of(m_events, &CMidiTrackEvent::IsMarked);
}

TMidiKeyRange CMidiMeasure::GetKeyRange() const
{
    TMidiKeyRange range;
    for (const CMidiNote* note : ListNotes())
        range.Add(note->GetKey());
    return range;
}

void CMidiMeasure::CollectNoteKeys(TMidiKeyTally& tally) const
{
    for (const CMidiNote* note : ListNotes()) {
        tally.sum += note->GetKey();
        ++tally.count;
        tally.isUsed[note->GetKey()] = true;
    }
}

unsigned CMidiMeasure::CollectVoices() const
{
    unsigned voices = 0;
    for (const CMidiNote* note : ListNotes()) {
        if (note->GetNoteVoice() >= 0 && note->GetNoteVoice() < kVoiceCount)
            voices |= 1u << note->GetNoteVoice();
    }
    return voices;
}

std::vector<std::vector<TMidiLyric>> CMidiMeasure::GetLyrics() const
{
    std::vector<std::vector<TMidiLyric>> places;
    for (const auto& event : m_events) {
        if (event->Is(CMidiLyricText::kKind) && event->GetTime() < GetLength())
            places.push_back({static_cast<const CMidiLyricText&>(*event).GetLyric()});
    }
    return places;
}

CMidiMetaKeySignature* CMidiMeasure::GetKeySignature(bool orConductors) const
{
    CMidiMetaKeySignature* event = m_system->GetKeySignature(m_track.GetIndex());
    return event || !orConductors ? event : m_system->GetKeySignature(0);
}

void CMidiMeasure::SetKeySignature(const TMidiKeySignature& key)
{
    m_system->SetKeySignature(m_track.GetIndex(), key);
}

void CMidiMeasure::RemoveKeySignature()
{
    m_system->RemoveKeySignature(m_track.GetIndex());
}

CMidiMeasure* CMidiMeasure::InsertUndoable(CUndoTransaction& transaction, CMidiTrack& track, CMidiSystem& system)
{
    const CUndoGroup group(transaction, "Add midi measure");
    transaction.DoOperation(std::make_unique<COpMidiMeasureIns>(track, system, track.GetPart().GetMidi().NewId()));
    // An empty measure moves no end, and looking for the last event bar after bar would be quadratic.
    if (!track.GetEndOfTrack())
        track.UpdateEndOfTrack(transaction);
    return system.GetMeasure(track);
}

CMidiMetaKeySignature* CMidiMeasure::ChangeKeySignature(CUndoTransaction& transaction, const TMidiKeySignature& key)
{
    CMidiMetaKeySignature* event = GetKeySignature(false);
    if (!event)
        return CMidiMetaKeySignature::Insert(transaction, *this, 0, key);
    event->ChangeKeySignature(transaction, key);
    return event;
}

void CMidiMeasure::Transpose(CUndoTransaction& transaction, int semitones, bool selectedOnly)
{
    for (CMidiNote* note : ListNotes()) {
        if (!note->IsGenerated() && !note->GetPrevTie() && (!selectedOnly || note->IsSelected()))
            note->ChangeKey(transaction, note->GetKey() + semitones);
    }
}

void CMidiMeasure::DeleteEvents(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, "Delete midi event");
    LeaveNoteGroups();
    // By id, since deleting one event can take others with it.
    std::vector<int> ids;
    for (const CMidiTrackEvent* event : ListPrimaryEvents())
        ids.push_back(event->GetId());
    for (const int id : ids) {
        CMidiTrackEvent* event = FindEventById(id);
        if (event && event->IsGenerated())
            RemoveEvent(*event);
        else if (event && !event->Is(CMidiMetaEOT::kKind))
            event->Delete(transaction);
    }
    if (CMidiTrackEvent* end = FindNext(nullptr, CMidiMetaEOT::kKind); end && !m_track.GetPart().IsLinked())
        end->Delete(transaction);
}

void CMidiMeasure::Delete(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, "Remove midi measure");
    CMidiTrack& track = m_track;
    DeleteEvents(transaction);
    transaction.DoOperation(std::make_unique<COpMidiMeasureDel>(*this));
    track.UpdateEndOfTrack(transaction);
}

} // namespace notavio
