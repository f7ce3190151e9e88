// The base of everything that a MIDI track holds. An event belongs to the measure it lies in, which keeps its events
// in order whenever a time changes. Set... changes an event outright; Change..., Insert, MoveTo and Delete go through
// the undo history.

#pragma once

#include "model/midi/midi_object.h"

#include <memory>
#include <string>

namespace notavio {

class CMidi;
class CMidiByteBuffer;
class CMidiByteReader;
class CMidiInstrument;
class CMidiMeasure;
class CMidiNoteGroup;
class CMidiTrack;
class CMidiTrackEvent;
class CUndoTransaction;

// The base of what a view attaches to an event. The event clears the pointer when it goes.
struct TMidiViewRecord {
    CMidiTrackEvent* event = nullptr;
};

// The order of events that fall on one tick, chosen so that a synthesiser hears them as they were meant.
enum class MidiEventRank {
    NoteOff,
    Setup, // System messages, such as a reset, and the numbers that open a track.
    BankSelect,
    ProgramChange,
    SustainPedal,
    Ordinary,
    EmptyNoteOff, // Of a note without length, which has to start first.
    EndOfTrack,
};

class CMidiTrackEvent : public CMidiObject {
public:
    ~CMidiTrackEvent() override;

    // The same id, times and values, but no instrument; like every copy, in no measure, group or tie.
    virtual std::unique_ptr<CMidiTrackEvent> CloneValues() const = 0;
    virtual std::unique_ptr<CMidiTrackEvent> Clone() const;

    MidiStatus GetStatusType() const { return m_status; }
    // The controller, the meta type or the system status byte.
    virtual int GetSubType() const { return 0; }
    TMidiEventKind GetKind() const;
    bool Is(TMidiEventKind kind) const { return m_status == kind.status && GetKind() == kind; }
    bool IsNote() const { return m_status == MidiStatus::NoteOn; }
    bool IsNoteOff() const { return m_status == MidiStatus::NoteOff; }
    bool IsChannelEvent() const { return m_status >= MidiStatus::NoteOn && m_status < MidiStatus::SysEx; }
    virtual bool HasDuration() const { return false; }
    virtual MidiEventRank GetRank() const { return MidiEventRank::Ordinary; }
    // Tempo and time signature hold for all tracks, and always lie in the conductor track.
    virtual bool IsConductorEvent() const { return false; }
    // For a generated piece of a note, the note it was cut from.
    virtual CMidiTrackEvent& GetHead() { return *this; }
    virtual std::string GetName() const { return {}; }

    int GetTime(TimeKind kind = TimeKind::Performed) const
    {
        return kind == TimeKind::Original ? m_originalTime : m_time;
    }
    int GetOriginalTime() const { return m_originalTime; }
    // 0 outside a measure.
    int GetAbsTime(TimeKind kind = TimeKind::Performed) const;
    int GetAbsOriginalTime() const { return GetAbsTime(TimeKind::Original); }
    virtual void SetTimes(int time, int originalTime);
    void SetTime(int time) { SetTimes(time, m_originalTime); }
    void SetOriginalTime(int originalTime) { SetTimes(m_time, originalTime); }

    CMidiMeasure* GetMeasure() const { return m_measure; }
    CMidiTrack* GetTrack() const;
    CMidi* GetMidi() const;
    // Moves the event from its measure to another. False when it is there already, or in none.
    bool AttachToMeasure(CMidiMeasure& measure);
    // Dropping the result deletes the event. Null when the event is in no measure.
    std::unique_ptr<CMidiTrackEvent> DetachFromMeasure();
    // Queues the measure for a new performance.
    void MarkMeasureChanged() const;

    // Channel events and instrument names have one.
    CMidiInstrument* GetInstrument() const { return m_instrument; }
    virtual void SetInstrument(CMidiInstrument* instrument);

    // The group that generated the event; null for events of the score, of a file or of the user.
    CMidiNoteGroup* GetCreator() const { return m_creator; }
    void SetCreator(CMidiNoteGroup* group) { m_creator = group; }
    bool IsGenerated() const { return m_creator != nullptr; }
    // Strictly, only what is written counts.
    virtual bool IsAudible(bool strict) const { return !strict || !IsGenerated(); }

    // Messages count from 1. Negative numbers give the messages that end a note or take a tempo back.
    virtual int GetMessageCount() const { return 1; }
    virtual TMidiMessage GetMessage(int index) const = 0;
    // As in a MIDI file, without the delta time in front.
    virtual void Write(CMidiByteBuffer& buffer, TimeKind kind) const = 0;

    TMidiViewRecord* GetViewData(const void* view) const;
    void SetViewData(const void* view, TMidiViewRecord& record);
    void RemoveViewData(const void* view);

    void ChangeInstrument(CUndoTransaction& transaction, CMidiInstrument* instrument);
    // Takes the instrument whose program is in force where the event now lies.
    virtual void UpdateInstrument(CUndoTransaction&) {}
    virtual void MoveTo(CUndoTransaction& transaction, int absTime);
    virtual void Delete(CUndoTransaction& transaction);
    virtual CMidiTrackEvent* InsertCopy(CUndoTransaction& transaction, CMidiMeasure& measure, int time) const;

protected:
    CMidiTrackEvent(int id, MidiStatus status) : CMidiObject(id), m_status(status) {}
    CMidiTrackEvent(const CMidiTrackEvent& other);

    // Inserts an event with the values of the given one, and keeps the end of the track behind it.
    static CMidiTrackEvent* CreateIn(CUndoTransaction& transaction, CMidiMeasure& measure, int time,
                                     const CMidiTrackEvent& values, CMidiInstrument* instrument, int length);
    template <class Event>
    static Event* CreateIn(CUndoTransaction& transaction, CMidiMeasure& measure, int time, const Event& values,
                           CMidiInstrument* instrument = nullptr)
    {
        return static_cast<Event*>(CreateIn(transaction, measure, time, values, instrument, 0));
    }

    // After the event has entered or left a measure.
    virtual void OnMeasureChanged() {}
    // After a change of something that the order of events depends on.
    void KeepInOrder();
    // For this one event, and without handing out channels.
    void StoreInstrument(CMidiInstrument* instrument);
    void UpdateInstrumentAllocation() const;

private:
    friend class CMidiMeasure;

    MidiStatus m_status;
    int m_time = 0;
    int m_originalTime = 0;
    CMidiMeasure* m_measure = nullptr;
    CMidiInstrument* m_instrument = nullptr;
    CMidiNoteGroup* m_creator = nullptr;
    std::vector<std::pair<const void*, TMidiViewRecord*>> m_viewData;
};

// A message on a channel. Its instrument gives the channel and the port.
class CMidiEvent : public CMidiTrackEvent {
public:
    // The status with channel and port, as they stand in a message.
    TMidiMessage GetStatus() const { return MakeMessage(GetStatusType()); }
    // The voice in the track of a staff, otherwise the channel; -1 without an instrument.
    virtual int GetVoice() const;

    // Reads the data bytes that follow the status byte.
    virtual void ReadData(CMidiByteReader& reader) = 0;
    void Write(CMidiByteBuffer& buffer, TimeKind kind) const override;

    // Moves the event to an instrument on that channel.
    void ChangeChannel(CUndoTransaction& transaction, int channel);
    void UpdateInstrument(CUndoTransaction& transaction) override;

protected:
    using CMidiTrackEvent::CMidiTrackEvent;

    TMidiMessage MakeMessage(MidiStatus status, int data1 = 0, int data2 = 0) const;
    // A file has no transposing channels, so its keys are the sounding ones.
    int GetSoundingKey(int key) const;
    static void WriteMessage(CMidiByteBuffer& buffer, TMidiMessage message);
};

// The order of events in a measure: by time, then by rank. The sustain pedal lifts before it goes down again.
bool MidiEventPrecedes(const CMidiTrackEvent& first, const CMidiTrackEvent& second,
                       TimeKind kind = TimeKind::Performed);

} // namespace notavio
