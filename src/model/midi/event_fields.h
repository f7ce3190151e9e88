// An event as a row of the event list: what each of its fields is called, what it shows, how it is edited, and the
// undoable change that an edit makes.

#pragma once

#include "base/bytes.h"
#include "model/midi/midi_types.h"

#include <functional>
#include <string>
#include <variant>

namespace notavio {

class CMidiTrackEvent;
class CUndoTransaction;

// The columns that all events share. From kFirstValue on, each kind of event has up to five of its own.
namespace midi_field {
constexpr int kStatus = 0;
constexpr int kChannel = 1;
constexpr int kTime = 2;
constexpr int kDuration = 3;
constexpr int kPitch = 4;
constexpr int kFirstValue = 5;
constexpr int kMaxCount = 10;
} // namespace midi_field

enum class MidiFieldEditor {
    None,
    Number,
    Time,     // Ticks from the start of the song.
    Duration, // Ticks.
    Pitch,
    Channel, // The voice in the track of a staff.
    Instrument,
    KeySignature,
    Tonality,
    Numerator,
    Denominator,
    Text,
    HexData,
};

using TMidiFieldValue = std::variant<int, std::string, TBytes>;

struct TMidiField {
    std::string title;
    std::string text;
    MidiFieldEditor editor = MidiFieldEditor::None;
    TMidiFieldValue value; // What the editor starts with.
    int minimum = 0;
    int maximum = 0;
    std::function<void(CUndoTransaction&, const TMidiFieldValue&)> change;
};

// At least up to the first value. The fields refer to the event, and are out of date after any edit.
std::vector<TMidiField> GetMidiEventFields(CMidiTrackEvent& event, TimeKind kind);

// False for a field that cannot be edited, and for a value of another type or outside the field's range.
bool ApplyMidiField(CUndoTransaction& transaction, const TMidiField& field, const TMidiFieldValue& value);

} // namespace notavio
