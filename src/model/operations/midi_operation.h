// The base of the undoable changes to the MIDI model. They are for what has no twin in the score; a twin changes by
// following its score object. Like all operations they name their targets by id and look them up on every use.

#pragma once

#include "model/midi/midi_types.h"
#include "model/operations/operation.h"
#include "model/operations/undo_transaction.h"

namespace notavio {

class CMidi;
class CMidiInstrument;
class CMidiMeasure;
class CMidiPart;
class CMidiSystem;
class CMidiTrack;
class CMidiTrackEvent;

// Where an object lies. Each Resolve gives null when its object is gone.
struct TMidiPath {
    CMidi* midi = nullptr;
    int partId = kNoMidiId;
    int systemId = kNoMidiId;
    int trackId = kNoMidiId;
    int eventId = kNoMidiId;

    static TMidiPath Of(const CMidiPart& part);
    static TMidiPath Of(const CMidiSystem& system);
    static TMidiPath Of(const CMidiTrack& track);
    static TMidiPath Of(const CMidiMeasure& measure);
    // Tied notes are made anew by undo and redo, so a free note is known by the first of its chain.
    static TMidiPath Of(const CMidiTrackEvent& event);

    CMidiPart* ResolvePart() const;
    CMidiSystem* ResolveSystem() const;
    CMidiTrack* ResolveTrack() const;
    CMidiMeasure* ResolveMeasure() const;
    CMidiTrackEvent* ResolveEvent() const;
    CMidiInstrument* ResolveInstrument(int id) const;
};

class CMidiAtomOperation : public COperation {
protected:
    explicit CMidiAtomOperation(const TMidiPath& path) : m_path(path) {}

    TMidiPath m_path;
};

// Replaces a value, and is its own inverse with the two values swapped.
template <class Operation, class Value>
class CMidiSwapOperation : public CMidiAtomOperation {
public:
    bool ChangesNothing() const override { return m_newValue == m_oldValue; }
    std::unique_ptr<COperation> CreateInverse() const override
    {
        auto inverse = std::make_unique<Operation>(static_cast<const Operation&>(*this));
        std::swap(inverse->m_newValue, inverse->m_oldValue);
        return inverse;
    }

protected:
    CMidiSwapOperation(const TMidiPath& path, Value oldValue, Value newValue)
        : CMidiAtomOperation(path), m_oldValue(std::move(oldValue)), m_newValue(std::move(newValue))
    {
    }

    Value m_oldValue;
    Value m_newValue;
};

// Makes an object come or go. `Subject` knows the object's place and how to make it, and has Insert() and Remove().
template <class Subject, bool kInserts>
class CMidiPresenceOperation final : public COperation {
public:
    template <class... Arguments>
    explicit CMidiPresenceOperation(Arguments&&... arguments) : m_subject(std::forward<Arguments>(arguments)...)
    {
    }

    bool Apply() override { return kInserts ? m_subject.Insert() : m_subject.Remove(); }
    std::unique_ptr<COperation> CreateInverse() const override
    {
        return std::make_unique<CMidiPresenceOperation<Subject, !kInserts>>(m_subject);
    }

private:
    Subject m_subject;
};

// Does one operation in a group of its own.
template <class Operation, class... Arguments>
bool RecordMidiChange(CUndoTransaction& transaction, std::string_view title, Arguments&&... arguments)
{
    const CUndoGroup group(transaction, title);
    return transaction.DoOperation(std::make_unique<Operation>(std::forward<Arguments>(arguments)...));
}

} // namespace notavio
