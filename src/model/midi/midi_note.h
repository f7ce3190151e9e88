// Notes. A note lies within one bar; one that sounds on into the next is a chain of tied notes. The note-off is an
// event of its own, so that whoever walks a measure meets it at its time. The last note of a chain makes it, moves it
// and deletes it, so any change to a note can change the list of its measure.

#pragma once

#include "model/midi/track_event.h"

namespace notavio {

class CMidiDurationEndEvent;

class CMidiDurationEvent : public CMidiEvent {
public:
    ~CMidiDurationEvent() override;

    bool HasDuration() const override { return true; }
    int GetDuration(TimeKind kind = TimeKind::Performed) const
    {
        return kind == TimeKind::Original ? m_originalDuration : m_duration;
    }
    int GetOriginalDuration() const { return m_originalDuration; }
    void SetDurations(int duration, int originalDuration);
    void SetDuration(int duration) { SetDurations(duration, m_originalDuration); }
    void SetOriginalDuration(int originalDuration) { SetDurations(m_duration, originalDuration); }
    void SetTimeAndDuration(int time, int duration);
    void SetTimes(int time, int originalTime) override;

    CMidiDurationEndEvent* GetEndEvent() const { return m_endEvent; }
    // The setters do this themselves; it is left to callers after they have linked a note to the score.
    void UpdateEndEvent();
    virtual void WriteEnd(CMidiByteBuffer& buffer, TimeKind kind) const = 0;

protected:
    CMidiDurationEvent(int id, MidiStatus status) : CMidiEvent(id, status) {}
    CMidiDurationEvent(const CMidiDurationEvent& other);

    virtual bool NeedsEndEvent() const = 0;
    void OnMeasureChanged() override { UpdateEndEvent(); }

private:
    friend class CMidiDurationEndEvent;

    int m_duration = 0;
    int m_originalDuration = 0;
    CMidiDurationEndEvent* m_endEvent = nullptr;
};

class CMidiNote;

class CMidiDurationEndEvent final : public CMidiTrackEvent {
public:
    CMidiDurationEndEvent(int id, CMidiDurationEvent& owner) : CMidiTrackEvent(id, MidiStatus::NoteOff), m_owner(&owner)
    {
    }
    ~CMidiDurationEndEvent() override;

    // The last note of the tie chain that this event ends.
    CMidiNote& GetOwner() const;

    std::unique_ptr<CMidiTrackEvent> CloneValues() const override { return nullptr; }
    std::unique_ptr<CMidiTrackEvent> Clone() const override { return nullptr; }
    MidiEventRank GetRank() const override;
    bool IsAudible(bool strict) const override { return m_owner->IsAudible(strict); }
    TMidiMessage GetMessage(int index) const override { return m_owner->GetMessage(-index); }
    void Write(CMidiByteBuffer& buffer, TimeKind kind) const override { m_owner->WriteEnd(buffer, kind); }

    // These act on the note: moving its end changes its length, and a note cannot do without an end.
    void MoveTo(CUndoTransaction& transaction, int absTime) override;
    void Delete(CUndoTransaction& transaction) override { m_owner->Delete(transaction); }
    CMidiTrackEvent* InsertCopy(CUndoTransaction&, CMidiMeasure&, int) const override { return nullptr; }

private:
    friend class CMidiDurationEvent;

    CMidiDurationEvent* m_owner;
};

class CMidiNote final : public CMidiDurationEvent {
public:
    static constexpr TMidiEventKind kKind{MidiStatus::NoteOn};

    explicit CMidiNote(int id, int key = 0, int velocity = 0, int time = 0, int duration = 0);
    // A note with the values of another, but without its instrument, ties and groups.
    CMidiNote(int id, const CMidiNote& other);
    CMidiNote(const CMidiNote&) = delete;
    ~CMidiNote() override;

    std::unique_ptr<CMidiTrackEvent> CloneValues() const override
    {
        return std::make_unique<CMidiNote>(GetId(), *this);
    }
    // Takes the values and the instrument of another note, and leaves the chain of pieces.
    void CopyFrom(const CMidiNote& other);

    int GetKey() const { return m_key; }
    void SetKey(int key) { m_key = ClampMidiValue(key); }
    std::string GetName() const override;

    int GetVelocity(TimeKind kind = TimeKind::Performed) const;
    int GetReleaseVelocity(TimeKind kind = TimeKind::Performed) const;
    void SetVelocity(int velocity, bool wholeChain);
    void SetOriginalVelocity(int velocity, bool wholeChain);
    void SetVelocities(int velocity, int originalVelocity, bool wholeChain);
    void SetReleaseVelocity(int velocity, bool wholeChain);
    void SetOriginalReleaseVelocity(int velocity, bool wholeChain);
    void SetReleaseVelocities(int velocity, int originalVelocity, bool wholeChain);

    // The voice of the score, -1 for none.
    int GetNoteVoice() const { return m_voice; }
    void SetNoteVoice(int voice) { m_voice = voice; }
    int GetVoice() const override;

    CMidiNote* GetPrevTie() const { return m_prevTie; }
    CMidiNote* GetNextTie() const { return m_nextTie; }
    void SetPrevTie(CMidiNote* note);
    void SetNextTie(CMidiNote* note);
    CMidiNote& GetFirstTied() const;
    CMidiNote& GetLastTied() const;
    CMidiDurationEndEvent* GetTieChainEnd() const { return GetLastTied().GetEndEvent(); }
    int GetTiedDuration(TimeKind kind = TimeKind::Performed) const;

    // The notes into which an ornament has cut a note, each struck anew.
    CMidiNote* GetPrevPiece() const { return m_prevPiece; }
    CMidiNote* GetNextPiece() const { return m_nextPiece; }
    void SetPrevPiece(CMidiNote* note);
    void SetNextPiece(CMidiNote* note);
    CMidiTrackEvent& GetHead() override;

    // These three concern the whole family of tied notes and pieces.
    bool IsHighlighted() const override;
    bool IsSelected() const override;
    void SetInstrument(CMidiInstrument* instrument) override;

    // In the order in which they were added. Both sides of the membership are kept up.
    const std::vector<CMidiNoteGroup*>& GetGroups() const { return m_groups; }
    bool AddGroup(CMidiNoteGroup& group);
    bool RemoveGroup(CMidiNoteGroup& group);
    bool IsInGroup(const CMidiNoteGroup& group) const;
    bool HasGroups() const { return !m_groups.empty(); }
    void InvalidateGroups() const;

    bool IsAudible(bool strict) const override;
    TMidiMessage GetMessage(int index) const override;
    void ReadData(CMidiByteReader& reader) override;
    void Write(CMidiByteBuffer& buffer, TimeKind kind) const override;
    void WriteEnd(CMidiByteBuffer& buffer, TimeKind kind) const override;

    // Durations are those of the whole tie chain, and a start time is that of its first note.
    static CMidiNote* Insert(CUndoTransaction& transaction, CMidiMeasure& measure, CMidiInstrument* instrument,
                             int time, int duration, int key, int velocity);
    CMidiNote* InsertLike(CUndoTransaction& transaction, CMidiMeasure& measure, int time, int duration) const;
    CMidiTrackEvent* InsertCopy(CUndoTransaction& transaction, CMidiMeasure& measure, int time) const override;
    void ChangeKeyVelocity(CUndoTransaction& transaction, int key, int velocity);
    void ChangeKey(CUndoTransaction& transaction, int key);
    void ChangeVelocity(CUndoTransaction& transaction, int velocity);
    void ChangeDuration(CUndoTransaction& transaction, int duration);
    void ChangeTimeAndDuration(CUndoTransaction& transaction, int absTime, int duration);
    // Moves the chain so that this note of it starts at the time.
    void MoveTo(CUndoTransaction& transaction, int absTime) override;

private:
    struct TVelocities {
        int performed = 0;
        int original = 0;
        int release = 0;
        int originalRelease = 0;
    };

    bool NeedsEndEvent() const override;
    void OnMeasureChanged() override;
    void StoreVelocity(int TVelocities::*field, int velocity, bool wholeChain);
    // Stops at the first note for which the function is true.
    template <class Function>
    bool AnyOfFamily(Function function) const;

    int m_key = 0;
    TVelocities m_velocities;
    int m_voice = -1;
    CMidiNote* m_prevTie = nullptr;
    CMidiNote* m_nextTie = nullptr;
    CMidiNote* m_prevPiece = nullptr;
    CMidiNote* m_nextPiece = nullptr;
    std::vector<CMidiNoteGroup*> m_groups;
};

inline CMidiNote* AsMidiNote(CMidiTrackEvent* event)
{
    return event && event->IsNote() ? static_cast<CMidiNote*>(event) : nullptr;
}

inline const CMidiNote* AsMidiNote(const CMidiTrackEvent* event)
{
    return event && event->IsNote() ? static_cast<const CMidiNote*>(event) : nullptr;
}

} // namespace notavio
