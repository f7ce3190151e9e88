#include "model/midi/midi_note.h"

#include "model/midi/midi.h"
#include "model/midi/midi_byte_buffer.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_names.h"
#include "model/midi/midi_track.h"
#include "model/midi/note_group.h"
#include "model/operations/midi_event_operations.h"

namespace notavio {

CMidiDurationEvent::CMidiDurationEvent(const CMidiDurationEvent& other)
    : CMidiEvent(other), m_duration(other.m_duration), m_originalDuration(other.m_originalDuration)
{
}

CMidiDurationEvent::~CMidiDurationEvent()
{
    if (m_endEvent)
        m_endEvent->m_owner = nullptr;
}

void CMidiDurationEvent::SetDurations(int duration, int originalDuration)
{
    m_duration = duration;
    m_originalDuration = originalDuration;
    UpdateEndEvent();
}

void CMidiDurationEvent::SetTimeAndDuration(int time, int duration)
{
    SetTime(time);
    SetDuration(duration);
}

void CMidiDurationEvent::SetTimes(int time, int originalTime)
{
    CMidiEvent::SetTimes(time, originalTime);
    UpdateEndEvent();
}

void CMidiDurationEvent::UpdateEndEvent()
{
    CMidiMeasure* measure = GetMeasure();
    const bool isNeeded = measure && NeedsEndEvent();
    if (m_endEvent && (!isNeeded || m_endEvent->GetMeasure() != measure))
        m_endEvent->DetachFromMeasure();
    if (!isNeeded)
        return;

    const int end = GetTime() + std::max(m_duration, 0);
    const int originalEnd = GetOriginalTime() + std::max(m_originalDuration, 0);
    if (m_endEvent) {
        m_endEvent->SetTimes(end, originalEnd);
        m_endEvent->KeepInOrder(); // Its rank depends on the duration.
    } else {
        auto endEvent = std::make_unique<CMidiDurationEndEvent>(GetMidi()->NewId(), *this);
        endEvent->SetTimes(end, originalEnd);
        m_endEvent = &measure->AddEvent(std::move(endEvent));
    }
}

CMidiDurationEndEvent::~CMidiDurationEndEvent()
{
    if (m_owner)
        m_owner->m_endEvent = nullptr;
}

CMidiNote& CMidiDurationEndEvent::GetOwner() const
{
    return *AsMidiNote(m_owner);
}

MidiEventRank CMidiDurationEndEvent::GetRank() const
{
    return m_owner->GetDuration() > 0 ? MidiEventRank::NoteOff : MidiEventRank::EmptyNoteOff;
}

void CMidiDurationEndEvent::MoveTo(CUndoTransaction& transaction, int absTime)
{
    CMidiNote& first = GetOwner().GetFirstTied();
    first.ChangeDuration(transaction, absTime - first.GetAbsTime());
}

CMidiNote::CMidiNote(int id, int key, int velocity, int time, int duration) : CMidiDurationEvent(id, MidiStatus::NoteOn)
{
    SetKey(key);
    SetVelocities(velocity, velocity, false);
    SetReleaseVelocities(velocity, velocity, false);
    SetTimes(time, time);
    SetDurations(duration, duration);
}

CMidiNote::CMidiNote(int id, const CMidiNote& other)
    : CMidiDurationEvent(other), m_key(other.m_key), m_velocities(other.m_velocities), m_voice(other.m_voice)
{
    SetId(id);
}

CMidiNote::~CMidiNote()
{
    while (!m_groups.empty())
        RemoveGroup(*m_groups.back());
    if (CMidiNoteGroup* creator = GetCreator()) {
        SetCreator(nullptr);
        creator->ForgetCreatedEvent(*this);
    }
    SetPrevTie(nullptr);
    SetNextTie(nullptr);
    SetPrevPiece(nullptr);
    SetNextPiece(nullptr);
}

void CMidiNote::CopyFrom(const CMidiNote& other)
{
    m_key = other.m_key;
    m_velocities = other.m_velocities;
    m_voice = other.m_voice;
    SetTimes(other.GetTime(), other.GetOriginalTime());
    SetDuration(other.GetDuration());
    SetPrevPiece(nullptr);
    SetNextPiece(nullptr);
    StoreInstrument(other.GetInstrument());
}

std::string CMidiNote::GetName() const
{
    return MidiKeyToName(m_key);
}

int CMidiNote::GetVelocity(TimeKind kind) const
{
    return kind == TimeKind::Original ? m_velocities.original : m_velocities.performed;
}

int CMidiNote::GetReleaseVelocity(TimeKind kind) const
{
    return kind == TimeKind::Original ? m_velocities.originalRelease : m_velocities.release;
}

void CMidiNote::StoreVelocity(int TVelocities::*field, int velocity, bool wholeChain)
{
    for (CMidiNote* note = wholeChain ? &GetFirstTied() : this; note; note = wholeChain ? note->m_nextTie : nullptr)
        note->m_velocities.*field = ClampMidiValue(velocity);
}

void CMidiNote::SetVelocity(int velocity, bool wholeChain)
{
    StoreVelocity(&TVelocities::performed, velocity, wholeChain);
}

void CMidiNote::SetOriginalVelocity(int velocity, bool wholeChain)
{
    StoreVelocity(&TVelocities::original, velocity, wholeChain);
}

void CMidiNote::SetVelocities(int velocity, int originalVelocity, bool wholeChain)
{
    SetVelocity(velocity, wholeChain);
    SetOriginalVelocity(originalVelocity, wholeChain);
}

void CMidiNote::SetReleaseVelocity(int velocity, bool wholeChain)
{
    StoreVelocity(&TVelocities::release, velocity, wholeChain);
}

void CMidiNote::SetOriginalReleaseVelocity(int velocity, bool wholeChain)
{
    StoreVelocity(&TVelocities::originalRelease, velocity, wholeChain);
}

void CMidiNote::SetReleaseVelocities(int velocity, int originalVelocity, bool wholeChain)
{
    SetReleaseVelocity(velocity, wholeChain);
    SetOriginalReleaseVelocity(originalVelocity, wholeChain);
}

int CMidiNote::GetVoice() const
{
    return IsLinked() && m_voice >= 0 ? m_voice : CMidiEvent::GetVoice();
}

bool CMidiNote::NeedsEndEvent() const
{
    // A score note that finds no room in its bar is never struck.
    return !m_nextTie && !(IsLinked() && GetDuration() < 1 && GetTiedDuration() < 1);
}

void CMidiNote::OnMeasureChanged()
{
    UpdateEndEvent();
    if (GetMeasure()) {
        for (CMidiNoteGroup* group : m_groups)
            group->UpdateMeasureLinks();
    }
}

void CMidiNote::SetPrevTie(CMidiNote* note)
{
    if (note)
        note->SetNextTie(this);
    else if (m_prevTie)
        m_prevTie->SetNextTie(nullptr);
}

void CMidiNote::SetNextTie(CMidiNote* note)
{
    if (note == m_nextTie)
        return;
    if (note)
        note->SetPrevTie(nullptr);
    CMidiNote* former = std::exchange(m_nextTie, note);
    if (former) {
        former->m_prevTie = nullptr;
        former->UpdateEndEvent();
    }
    if (note) {
        note->m_prevTie = this;
        note->UpdateEndEvent();
    }
    UpdateEndEvent();
}

CMidiNote& CMidiNote::GetFirstTied() const
{
    auto* note = const_cast<CMidiNote*>(this);
    while (note->m_prevTie)
        note = note->m_prevTie;
    return *note;
}

CMidiNote& CMidiNote::GetLastTied() const
{
    auto* note = const_cast<CMidiNote*>(this);
    while (note->m_nextTie)
        note = note->m_nextTie;
    return *note;
}

int CMidiNote::GetTiedDuration(TimeKind kind) const
{
    int total = 0;
    for (const CMidiNote* note = &GetFirstTied(); note; note = note->m_nextTie)
        total += note->GetDuration(kind);
    return total;
}

void CMidiNote::SetPrevPiece(CMidiNote* note)
{
    if (note)
        note->SetNextPiece(this);
    else if (m_prevPiece)
        m_prevPiece->SetNextPiece(nullptr);
}

void CMidiNote::SetNextPiece(CMidiNote* note)
{
    if (note == m_nextPiece)
        return;
    if (m_nextPiece)
        m_nextPiece->m_prevPiece = nullptr;
    if (note) {
        note->SetPrevPiece(nullptr);
        note->m_prevPiece = this;
    }
    m_nextPiece = note;
}

CMidiTrackEvent& CMidiNote::GetHead()
{
    CMidiNote* note = this;
    while (IsGenerated() && (note->m_prevTie || note->m_prevPiece))
        note = note->m_prevTie ? note->m_prevTie : note->m_prevPiece;
    return *note;
}

template <class Function>
bool CMidiNote::AnyOfFamily(Function function) const
{
    const auto before = [](const CMidiNote& note) { return note.m_prevTie ? note.m_prevTie : note.m_prevPiece; };
    const auto after = [](const CMidiNote& note) { return note.m_nextTie ? note.m_nextTie : note.m_nextPiece; };
    for (auto* note = const_cast<CMidiNote*>(this); note; note = before(*note)) {
        if (function(*note))
            return true;
    }
    for (CMidiNote* note = after(*this); note; note = after(*note)) {
        if (function(*note))
            return true;
    }
    return false;
}

bool CMidiNote::IsHighlighted() const
{
    return AnyOfFamily([](const CMidiNote& note) { return note.CMidiObject::IsHighlighted(); });
}

bool CMidiNote::IsSelected() const
{
    return AnyOfFamily([](const CMidiNote& note) { return note.CMidiObject::IsSelected(); });
}

void CMidiNote::SetInstrument(CMidiInstrument* instrument)
{
    AnyOfFamily([instrument](CMidiNote& note) {
        note.StoreInstrument(instrument);
        return false;
    });
    UpdateInstrumentAllocation();
}

bool CMidiNote::AddGroup(CMidiNoteGroup& group)
{
    if (IsInGroup(group) || !GetMeasure())
        return false;
    m_groups.push_back(&group);
    group.AddNote(*this);
    return true;
}

bool CMidiNote::RemoveGroup(CMidiNoteGroup& group)
{
    if (std::erase(m_groups, &group) == 0)
        return false;
    group.RemoveNote(*this);
    return true;
}

bool CMidiNote::IsInGroup(const CMidiNoteGroup& group) const
{
    return std::ranges::find(m_groups, &group) != m_groups.end();
}

void CMidiNote::InvalidateGroups() const
{
    for (CMidiNoteGroup* group : m_groups)
        group->InvalidateMeasures();
}

bool CMidiNote::IsAudible(bool strict) const
{
    const bool isSqueezedOut = GetDuration() == 0 && GetMeasure() && GetTime() == GetMeasure()->GetLength();
    return !isSqueezedOut && CMidiEvent::IsAudible(strict);
}

TMidiMessage CMidiNote::GetMessage(int index) const
{
    return index > 0 ? MakeMessage(MidiStatus::NoteOn, m_key, m_velocities.performed)
                     : MakeMessage(MidiStatus::NoteOff, m_key, m_velocities.release);
}

void CMidiNote::ReadData(CMidiByteReader& reader)
{
    SetKey(reader.ReadU8());
    const int velocity = reader.ReadU8();
    SetVelocities(velocity, velocity, false);
}

void CMidiNote::Write(CMidiByteBuffer& buffer, TimeKind kind) const
{
    WriteMessage(buffer, MakeMessage(MidiStatus::NoteOn, GetSoundingKey(m_key), GetVelocity(kind)));
}

void CMidiNote::WriteEnd(CMidiByteBuffer& buffer, TimeKind kind) const
{
    WriteMessage(buffer, MakeMessage(MidiStatus::NoteOff, GetSoundingKey(m_key), GetReleaseVelocity(kind)));
}

CMidiNote* CMidiNote::Insert(CUndoTransaction& transaction, CMidiMeasure& measure, CMidiInstrument* instrument,
                             int time, int duration, int key, int velocity)
{
    const CMidiNote values(kNoMidiId, key, velocity);
    return AsMidiNote(CreateIn(transaction, measure, time, values, instrument, std::max(duration, 0)));
}

CMidiNote* CMidiNote::InsertLike(CUndoTransaction& transaction, CMidiMeasure& measure, int time, int duration) const
{
    return AsMidiNote(CreateIn(transaction, measure, time, *this, GetInstrument(), std::max(duration, 0)));
}

CMidiTrackEvent* CMidiNote::InsertCopy(CUndoTransaction& transaction, CMidiMeasure& measure, int time) const
{
    return InsertLike(transaction, measure, time, GetDuration());
}

void CMidiNote::ChangeKeyVelocity(CUndoTransaction& transaction, int key, int velocity)
{
    const TMidiKeyVelocity value{ClampMidiValue(key), ClampMidiValue(velocity)};
    const char* title = value.key == m_key ? "Change note velocity" : "Edit note's MIDI pitch";
    COpMidiNoteChg::Record(transaction, title, *this, value);
}

void CMidiNote::ChangeKey(CUndoTransaction& transaction, int key)
{
    ChangeKeyVelocity(transaction, key, m_velocities.original);
}

void CMidiNote::ChangeVelocity(CUndoTransaction& transaction, int velocity)
{
    ChangeKeyVelocity(transaction, m_key, velocity);
}

void CMidiNote::ChangeDuration(CUndoTransaction& transaction, int duration)
{
    duration = std::max(duration, 0);
    CMidiNote& first = GetFirstTied();
    CMidiTrack* track = first.GetTrack();
    if (!track || duration == GetTiedDuration())
        return;
    const CUndoGroup group(transaction, "Change note duration");
    track->EnsureMeasureAt(transaction, first.GetAbsTime() + duration, OnBarline::PreviousBar);
    transaction.DoOperation(std::make_unique<COpMidiEventDurationChg>(first, duration));
    track->UpdateEndOfTrack(transaction);
}

void CMidiNote::ChangeTimeAndDuration(CUndoTransaction& transaction, int absTime, int duration)
{
    absTime = std::max(absTime, 0);
    duration = std::max(duration, 0);
    CMidiNote& first = GetFirstTied();
    CMidiTrack* track = first.GetTrack();
    if (!track || (absTime == first.GetAbsTime() && duration == GetTiedDuration()))
        return;
    const CUndoGroup group(transaction, "Move note pitch/time");
    track->EnsureMeasureAt(transaction, absTime + duration, duration > 0 ? OnBarline::PreviousBar : OnBarline::NextBar);
    transaction.DoOperation(std::make_unique<COpMidiEventTimeDurationChg>(first, absTime, duration));
    track->UpdateEndOfTrack(transaction);
}

void CMidiNote::MoveTo(CUndoTransaction& transaction, int absTime)
{
    const CUndoGroup group(transaction, "Change note start time");
    ChangeTimeAndDuration(transaction, GetFirstTied().GetAbsTime() + absTime - GetAbsTime(), GetTiedDuration());
}

} // namespace notavio
