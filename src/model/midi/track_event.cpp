#include "model/midi/track_event.h"

#include "model/midi/channel_events.h"
#include "model/midi/midi.h"
#include "model/midi/midi_byte_buffer.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_part.h"
#include "model/midi/midi_track.h"
#include "model/midi/note_group.h"
#include "model/operations/midi_event_operations.h"

namespace notavio {

CMidiTrackEvent::CMidiTrackEvent(const CMidiTrackEvent& other)
    : CMidiObject(other), m_status(other.m_status), m_time(other.m_time), m_originalTime(other.m_originalTime)
{
}

CMidiTrackEvent::~CMidiTrackEvent()
{
    if (m_instrument)
        m_instrument->CountUsers(-1, IsNote());
    if (m_creator)
        m_creator->ForgetCreatedEvent(*this);
    for (const auto& [view, record] : m_viewData)
        record->event = nullptr;
}

std::unique_ptr<CMidiTrackEvent> CMidiTrackEvent::Clone() const
{
    std::unique_ptr<CMidiTrackEvent> clone = CloneValues();
    clone->StoreInstrument(m_instrument);
    return clone;
}

TMidiEventKind CMidiTrackEvent::GetKind() const
{
    const bool hasSubType = m_status == MidiStatus::Meta || m_status == MidiStatus::ControlChange;
    return {m_status, hasSubType ? GetSubType() : 0};
}

int CMidiTrackEvent::GetAbsTime(TimeKind kind) const
{
    return m_measure ? m_measure->GetStart() + GetTime(kind) : 0;
}

void CMidiTrackEvent::SetTimes(int time, int originalTime)
{
    m_originalTime = originalTime;
    if (std::exchange(m_time, time) != time)
        KeepInOrder();
}

void CMidiTrackEvent::KeepInOrder()
{
    if (m_measure)
        m_measure->Reposition(*this);
}

CMidiTrack* CMidiTrackEvent::GetTrack() const
{
    return m_measure ? &m_measure->GetTrack() : nullptr;
}

CMidi* CMidiTrackEvent::GetMidi() const
{
    return m_measure ? &m_measure->GetMidi() : nullptr;
}

bool CMidiTrackEvent::AttachToMeasure(CMidiMeasure& measure)
{
    return measure.AdoptEvent(*this);
}

std::unique_ptr<CMidiTrackEvent> CMidiTrackEvent::DetachFromMeasure()
{
    return m_measure ? m_measure->RemoveEvent(*this) : nullptr;
}

void CMidiTrackEvent::MarkMeasureChanged() const
{
    if (m_measure)
        m_measure->Invalidate(true);
}

void CMidiTrackEvent::SetInstrument(CMidiInstrument* instrument)
{
    StoreInstrument(instrument);
    UpdateInstrumentAllocation();
}

void CMidiTrackEvent::StoreInstrument(CMidiInstrument* instrument)
{
    if (instrument == m_instrument)
        return;
    CMidiInstrument* former = std::exchange(m_instrument, instrument);
    CMidiTrack* track = IsChannelEvent() ? GetTrack() : nullptr;
    if (instrument) {
        instrument->CountUsers(1, IsNote());
        if (track)
            track->AddInstrumentUse(*instrument, IsNote());
    }
    if (former) {
        former->CountUsers(-1, IsNote());
        if (track)
            track->RemoveInstrumentUse(*former, IsNote());
    }
}

void CMidiTrackEvent::UpdateInstrumentAllocation() const
{
    if (CMidi* midi = GetMidi())
        midi->UpdateInstrumentAllocation();
}

TMidiViewRecord* CMidiTrackEvent::GetViewData(const void* view) const
{
    for (const auto& [key, record] : m_viewData) {
        if (key == view)
            return record;
    }
    return nullptr;
}

void CMidiTrackEvent::SetViewData(const void* view, TMidiViewRecord& record)
{
    RemoveViewData(view);
    record.event = this;
    m_viewData.emplace_back(view, &record);
}

void CMidiTrackEvent::RemoveViewData(const void* view)
{
    if (TMidiViewRecord* record = GetViewData(view))
        record->event = nullptr;
    std::erase_if(m_viewData, [view](const auto& entry) { return entry.first == view; });
}

void CMidiTrackEvent::ChangeInstrument(CUndoTransaction& transaction, CMidiInstrument* instrument)
{
    if (m_measure && instrument != m_instrument)
        RecordMidiChange<COpMidiEventInstrChg>(transaction, "Change midi channel", *this, instrument);
}

void CMidiTrackEvent::MoveTo(CUndoTransaction& transaction, int absTime)
{
    absTime = std::max(absTime, 0);
    if (!m_measure || absTime == GetAbsTime())
        return;
    const CUndoGroup group(transaction, "Change note start time");
    CMidiTrack& track = m_measure->GetTrack();
    track.EnsureMeasureAt(transaction, absTime);
    transaction.DoOperation(std::make_unique<COpMidiEventTimeChg>(*this, absTime));
    track.UpdateEndOfTrack(transaction);
}

void CMidiTrackEvent::Delete(CUndoTransaction& transaction)
{
    if (!m_measure)
        return;
    const CUndoGroup group(transaction, "Delete midi event");
    CMidiTrack& track = m_measure->GetTrack();
    transaction.DoOperation(std::make_unique<COpMidiEventDel>(*this));
    track.UpdateEndOfTrack(transaction);
}

CMidiTrackEvent* CMidiTrackEvent::InsertCopy(CUndoTransaction& transaction, CMidiMeasure& measure, int time) const
{
    return CreateIn(transaction, measure, time, *this, m_instrument, 0);
}

CMidiTrackEvent* CMidiTrackEvent::CreateIn(CUndoTransaction& transaction, CMidiMeasure& measure, int time,
                                           const CMidiTrackEvent& values, CMidiInstrument* instrument, int length)
{
    const CUndoGroup group(transaction, "Insert midi event");
    CMidiTrack& track = measure.GetHomeOf(values).GetTrack();
    const int absTime = std::max(measure.GetStart() + time, 0);
    CMidiMeasure* home = track.EnsureMeasureAt(transaction, absTime);
    if (!home)
        return nullptr;
    track.EnsureMeasureAt(transaction, absTime + length, OnBarline::PreviousBar);

    const int id = measure.GetMidi().NewId();
    transaction.DoOperation(
        std::make_unique<COpMidiEventIns>(*home, id, absTime - home->GetStart(), values, instrument, length));
    track.UpdateEndOfTrack(transaction);
    return home->FindEventById(id);
}

int CMidiEvent::GetVoice() const
{
    return GetInstrument() ? GetInstrument()->GetVoiceOrChannel() : -1;
}

TMidiMessage CMidiEvent::MakeMessage(MidiStatus status, int data1, int data2) const
{
    const CMidiInstrument* instrument = GetInstrument();
    return MakeMidiMessage(status, instrument ? instrument->GetPort() : 0, instrument ? instrument->GetChannel() : 0,
                           data1, data2);
}

int CMidiEvent::GetSoundingKey(int key) const
{
    const CMidiInstrument* instrument = GetInstrument();
    return ClampMidiValue(key + (instrument ? instrument->GetTranspose() : 0));
}

void CMidiEvent::WriteMessage(CMidiByteBuffer& buffer, TMidiMessage message)
{
    const auto status = static_cast<MidiStatus>(message & 0xF0);
    buffer.WriteU8(message & 0xFF);
    buffer.WriteU8(message >> 8 & 0xFF);
    if (status != MidiStatus::ProgramChange && status != MidiStatus::ChannelPressure)
        buffer.WriteU8(message >> 16 & 0xFF);
}

void CMidiEvent::Write(CMidiByteBuffer& buffer, TimeKind) const
{
    for (int index = 1; index <= GetMessageCount(); ++index) {
        if (index > 1)
            buffer.WriteVarLen(0);
        WriteMessage(buffer, GetMessage(index));
    }
}

void CMidiEvent::ChangeChannel(CUndoTransaction& transaction, int channel)
{
    const bool isThere = GetInstrument() && GetInstrument()->GetChannel() == channel;
    if (GetMeasure() && !isThere && channel >= 0 && channel < kMidiChannelCount)
        RecordMidiChange<COpMidiEventChanChg>(transaction, "Change midi channel", *this, channel);
}

void CMidiEvent::UpdateInstrument(CUndoTransaction& transaction)
{
    const CMidiInstrument* current = GetInstrument();
    if (!current || !GetTrack())
        return;
    if (CMidiInstrument* found = GetTrack()->GetPart().FindInstrument(*this, current->GetChannel(), current->GetPort()))
        ChangeInstrument(transaction, found);
}

bool MidiEventPrecedes(const CMidiTrackEvent& first, const CMidiTrackEvent& second, TimeKind kind)
{
    if (first.GetTime(kind) != second.GetTime(kind))
        return first.GetTime(kind) < second.GetTime(kind);
    const MidiEventRank rank = first.GetRank();
    if (rank != second.GetRank())
        return rank < second.GetRank();
    return rank == MidiEventRank::SustainPedal && kind == TimeKind::Performed &&
           static_cast<const CMidiControlEvent&>(first).GetValue() <
               static_cast<const CMidiControlEvent&>(second).GetValue();
}

} // namespace notavio
