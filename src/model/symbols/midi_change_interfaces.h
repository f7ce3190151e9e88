#pragma once

// What the MIDI side needs to know of the symbols that stand for controller changes and tempo changes.
// Times are in ticks from the start of the symbol's measure.

namespace notavio {

class CSystem;
class CUndoTransaction;

// A symbol that stands for a few controller events, numbered from 0.
class IControlChange {
public:
    virtual ~IControlChange() = default;

    virtual int GetEventCount() const = 0;
    // The channel of an event.
    virtual int GetEventStep(int index) const = 0;
    virtual int GetController(int index) const = 0;
    virtual int GetValue(int index) const = 0;
    // Symbols with fixed values ignore this.
    virtual void SetValue(CUndoTransaction& transaction, int index, int value) = 0;
    virtual int GetEventTime(int index) const = 0;
    // Follows its event, which has been moved to that bar and time.
    virtual void SyncToMidi(CUndoTransaction& transaction, CSystem& bar, int time) = 0;
};

class ITempoChange {
public:
    virtual ~ITempoChange() = default;

    // In quarter notes per minute.
    virtual int GetTempo() const = 0;
    virtual void SetTempo(CUndoTransaction& transaction, int quarterTempo) = 0;
    virtual int GetTimePosition() const = 0;
    virtual void SyncToMidi(CUndoTransaction& transaction, CSystem& bar, int time) = 0;
};

} // namespace notavio
