// Finding the events of a track, and placing them by their time in the song.

#include "model/midi/meta_events.h"
#include "model/midi/midi.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_note.h"
#include "model/midi/midi_part.h"
#include "model/midi/midi_system.h"
#include "model/midi/midi_track.h"

#include <limits>

namespace notavio {

namespace {

int GetBarIndex(const CMidiMeasure* measure)
{
    return measure->GetSystem().GetIndex();
}

// Notes are in nearly every measure, so an index of them would cost time and save none.
bool IsIndexed(TMidiEventKind kind)
{
    return kind.status != MidiStatus::NoteOn && kind.status != MidiStatus::NoteOff;
}

void DeleteTiedNotesAfter(CMidiNote& note)
{
    while (CMidiNote* surplus = note.GetNextTie()) {
        note.SetNextTie(surplus->GetNextTie());
        surplus->DetachFromMeasure();
    }
}

struct TLiftedEvent {
    std::unique_ptr<CMidiTrackEvent> event;
    int time = 0;
    int length = 0;
};

} // namespace

bool CMidiTrack::TByBarIndex::operator()(const CMidiMeasure* first, const CMidiMeasure* second) const
{
    return GetBarIndex(first) < GetBarIndex(second);
}

bool CMidiTrack::TByBarIndex::operator()(const CMidiMeasure* measure, int barIndex) const
{
    return GetBarIndex(measure) < barIndex;
}

bool CMidiTrack::TByBarIndex::operator()(int barIndex, const CMidiMeasure* measure) const
{
    return barIndex < GetBarIndex(measure);
}

void CMidiTrack::IndexEvent(CMidiMeasure& measure, TMidiEventKind kind, int change)
{
    if (!IsIndexed(kind))
        return;
    TEventCounts& counts = m_measuresByKind[kind];
    const auto entry = counts.try_emplace(&measure).first;
    if ((entry->second += change) == 0)
        counts.erase(entry);
}

CMidiTrackEvent* CMidiTrack::FindLastUpToBar(int barIndex, TMidiEventKind kind) const
{
    if (const auto counts = m_measuresByKind.find(kind); counts != m_measuresByKind.end()) {
        const auto later = counts->second.upper_bound(barIndex);
        return later == counts->second.begin() ? nullptr : std::prev(later)->first->FindPrev(nullptr, kind);
    }
    for (int index = std::min(barIndex, m_part.GetSystemCount() - 1); index >= 0 && !IsIndexed(kind); --index) {
        const CMidiMeasure* measure = GetMeasureByIndex(index);
        if (CMidiTrackEvent* event = measure ? measure->FindPrev(nullptr, kind) : nullptr)
            return event;
    }
    return nullptr;
}

CMidiTrackEvent* CMidiTrack::FindFirstFromBar(int barIndex, TMidiEventKind kind) const
{
    if (const auto counts = m_measuresByKind.find(kind); counts != m_measuresByKind.end()) {
        const auto first = counts->second.lower_bound(barIndex);
        return first == counts->second.end() ? nullptr : first->first->FindNext(nullptr, kind);
    }
    for (int index = barIndex; index < m_part.GetSystemCount() && !IsIndexed(kind); ++index) {
        const CMidiMeasure* measure = GetMeasureByIndex(index);
        if (CMidiTrackEvent* event = measure ? measure->FindNext(nullptr, kind) : nullptr)
            return event;
    }
    return nullptr;
}

CMidiTrackEvent* CMidiTrack::FindEventBefore(int time, TMidiEventKind kind) const
{
    const CMidiSystem* system = m_part.FindSystemAt(time, OnBarline::PreviousBar);
    if (!system)
        return nullptr;
    const CMidiMeasure* measure = system->GetMeasure(*this);
    CMidiTrackEvent* event = measure ? measure->FindLastBefore(time - system->GetStart(), kind) : nullptr;
    return event ? event : FindLastUpToBar(system->GetIndex() - 1, kind);
}

CMidiTrackEvent* CMidiTrack::FindEventAt(int time, TMidiEventKind kind) const
{
    CMidiTrackEvent* event = FindNextEvent(FindEventBefore(time, kind), kind);
    return event && event->GetAbsTime() == time ? event : nullptr;
}

CMidiTrackEvent* CMidiTrack::FindNextEvent(const CMidiTrackEvent* event, TMidiEventKind kind) const
{
    if (!event)
        return FindFirstFromBar(0, kind);
    CMidiTrackEvent* next = event->GetMeasure()->FindNext(event, kind);
    return next ? next : FindFirstFromBar(GetBarIndex(event->GetMeasure()) + 1, kind);
}

CMidiTrackEvent* CMidiTrack::FindPrevEvent(const CMidiTrackEvent* event, TMidiEventKind kind) const
{
    if (!event)
        return FindLastUpToBar(std::numeric_limits<int>::max(), kind);
    CMidiTrackEvent* previous = event->GetMeasure()->FindPrev(event, kind);
    return previous ? previous : FindLastUpToBar(GetBarIndex(event->GetMeasure()) - 1, kind);
}

CMidiTrackEvent* CMidiTrack::GetEventAfter(const CMidiTrackEvent* event) const
{
    for (const CMidiMeasure* measure = event ? event->GetMeasure() : m_firstMeasure; measure;
         measure = measure->GetNext()) {
        if (CMidiTrackEvent* next = measure->GetNextEvent(std::exchange(event, nullptr)))
            return next;
    }
    return nullptr;
}

CMidiTrackEvent* CMidiTrack::GetEventBefore(const CMidiTrackEvent* event) const
{
    for (const CMidiMeasure* measure = event ? event->GetMeasure() : m_lastMeasure; measure;
         measure = measure->GetPrev()) {
        if (CMidiTrackEvent* previous = measure->GetPrevEvent(std::exchange(event, nullptr)))
            return previous;
    }
    return nullptr;
}

int CMidiTrack::GetLastEventTime() const
{
    const CMidiTrackEvent* last = GetEventBefore(nullptr);
    return last ? std::max(last->GetAbsTime(), last->GetAbsOriginalTime()) : 0;
}

CMidiMetaEOT* CMidiTrack::GetEndOfTrack() const
{
    return static_cast<CMidiMetaEOT*>(FindPrevEvent(nullptr, CMidiMetaEOT::kKind));
}

void CMidiTrack::SetEndOfTrack(int time)
{
    if (CMidiMetaEOT* end = GetEndOfTrack())
        PlaceEvent(*end, time, GetRuleForEndAt(time));
    else
        PlaceEvent(std::make_unique<CMidiMetaEOT>(m_part.GetMidi().NewId()), time, GetRuleForEndAt(time));
}

OnBarline CMidiTrack::GetRuleForEndAt(int time) const
{
    const CMidiMeasure* measure = FindMeasureAt(time);
    const CMidiTrackEvent* first = measure ? measure->GetNextEvent(nullptr) : nullptr;
    const bool opensBar =
        first && first->GetAbsTime() == time && first->GetTime() == 0 && !first->Is(CMidiMetaEOT::kKind);
    return opensBar ? OnBarline::NextBar : OnBarline::PreviousBar;
}

void CMidiTrack::PinEndOfTrack()
{
    if (!m_part.IsLinked() || !m_lastMeasure)
        return;
    CMidiMetaEOT* end = GetEndOfTrack();
    if (!end)
        end = &m_lastMeasure->AddEvent(std::make_unique<CMidiMetaEOT>(m_part.GetMidi().NewId()));
    end->AttachToMeasure(*m_lastMeasure);
    end->SetTimes(m_lastMeasure->GetLength(), m_lastMeasure->GetLength());
}

CMidiMetaEOT* CMidiTrack::UpdateEndOfTrack(CUndoTransaction& transaction, bool atBarEnd)
{
    if (m_part.IsLinked()) {
        PinEndOfTrack();
        return GetEndOfTrack();
    }
    int time = GetLastEventTime();
    CMidiMeasure* measure = FindMeasureAt(time, GetRuleForEndAt(time));
    CMidiMetaEOT* end = GetEndOfTrack();
    if (!measure)
        return end;
    if (atBarEnd)
        time = measure->GetSystem().GetEndTime();
    if (!end)
        return CMidiMetaEOT::Insert(transaction, *measure, time - measure->GetStart());
    end->MoveTo(transaction, time);
    return end;
}

CMidiMeasure* CMidiTrack::EnsureMeasureAtRaw(int time, OnBarline rule)
{
    return m_part.EnsureSystemAtRaw(time, rule).GetMeasure(*this);
}

CMidiTrackEvent* CMidiTrack::PlaceNewEvent(std::unique_ptr<CMidiTrackEvent> event, int time, OnBarline rule)
{
    CMidiMeasure* measure = EnsureMeasureAtRaw(time, rule);
    if (!measure)
        return nullptr;
    event->SetTimes(time - measure->GetStart(), time - measure->GetStart());
    return &measure->AddEvent(std::move(event));
}

bool CMidiTrack::PlaceEvent(CMidiTrackEvent& event, int time, OnBarline rule)
{
    CMidiMeasure* measure = event.GetMeasure() ? EnsureMeasureAtRaw(time, rule) : nullptr;
    if (!measure)
        return false;
    const int timeInBar = time - measure->GetStart();
    if (event.GetMeasure() != measure || event.GetTime() != timeInBar) {
        event.SetTimes(timeInBar, timeInBar);
        event.AttachToMeasure(*measure);
    }
    return true;
}

bool CMidiTrack::MoveEvent(CMidiTrackEvent& event, int time, OnBarline rule)
{
    CMidiNote* note = AsMidiNote(&event);
    return note ? MoveNote(*note, time) : PlaceEvent(event, time, rule);
}

bool CMidiTrack::MoveNote(CMidiNote& note, int time, std::optional<int> length)
{
    const int tiedLength = note.GetTiedDuration();
    if (note.GetTrack() == this && note.GetAbsTime() == time && length.value_or(tiedLength) == tiedLength)
        return true;
    if (!PlaceEvent(note, time))
        return false;
    SetNoteLength(note, length.value_or(tiedLength));
    return true;
}

void CMidiTrack::SetNoteLength(CMidiNote& note, int length)
{
    length = ClampMidiTime(length);
    // A bar that has become shorter can leave a note beyond its end.
    if (length > 0 && note.GetMeasure() && note.GetTime() >= note.GetMeasure()->GetLength())
        PlaceEvent(note, note.GetAbsTime());
    if (!note.GetMeasure())
        return;
    m_part.EnsureSystemAtRaw(note.GetAbsTime() + length, OnBarline::PreviousBar);

    CMidiNote* piece = &note;
    while (CMidiMeasure* next = piece->GetMeasure()->GetNext()) {
        const int room = piece->GetMeasure()->GetLength() - piece->GetTime();
        if (length <= room)
            break;
        piece->SetDurations(room, room);
        length -= room;
        piece = &ContinueIn(*next, *piece);
    }
    piece->SetDurations(length, length);
    DeleteTiedNotesAfter(*piece);
}

CMidiNote& CMidiTrack::ContinueIn(CMidiMeasure& measure, CMidiNote& piece)
{
    if (CMidiNote* next = piece.GetNextTie(); next && next->GetMeasure()) {
        next->SetTimes(0, 0);
        next->AttachToMeasure(measure);
        return *next;
    }
    auto next = std::make_unique<CMidiNote>(m_part.GetMidi().NewId(), piece);
    next->SetTimes(0, 0);
    next->SetInstrument(piece.GetInstrument());
    next->SetPrevTie(&piece);
    return measure.AddEvent(std::move(next));
}

void CMidiTrack::RescaleDivision(int formerDivision)
{
    if (IsLinked() || (m_part.IsLinked() && !TakesStyles())) {
        InvalidateMeasures();
        return;
    }

    std::vector<TLiftedEvent> lifted;
    int formerStart = 0;
    for (const auto& system : m_part.GetSystems()) {
        const CMidiMeasure* measure = system->GetMeasure(*this);
        for (CMidiTrackEvent* event : measure ? measure->ListPrimaryEvents() : std::vector<CMidiTrackEvent*>()) {
            // A time signature belongs to its bar, wherever that now starts.
            if (event->Is(CMidiTimeSignature::kKind))
                continue;
            CMidiNote* note = AsMidiNote(event);
            if (note && note->GetPrevTie())
                continue;
            const int length = note ? note->GetTiedDuration() : 0;
            const int time = formerStart + event->GetTime();
            lifted.push_back({event->DetachFromMeasure(), time, length});
        }
        formerStart = ClampMidiTime(formerStart + system->GetLengthAtDivision(formerDivision));
    }

    for (TLiftedEvent& entry : lifted) {
        const OnBarline rule = entry.event->Is(CMidiMetaEOT::kKind) ? GetRuleForEndAt(entry.time) : OnBarline::NextBar;
        if (CMidiNote* note = AsMidiNote(PlaceEvent(std::move(entry.event), entry.time, rule)))
            SetNoteLength(*note, entry.length);
    }
    PinEndOfTrack();
}

} // namespace notavio
