// The small values that the whole MIDI model shares. Times are ticks, of which a quarter note has the song's
// division. Events count them from the start of their bar; parts, tracks and the song from the start of the song.

#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

namespace notavio {

constexpr int kNoMidiId = -1;
constexpr int kMidiChannelCount = 16;
constexpr int kMidiKeyCount = 128;
constexpr int kMaxMidiValue = 127;
constexpr int kGeneralMidiDrumChannel = 9;
// No bar starts later or lasts longer, so that a few times can be added without overflow.
constexpr int kMaxMidiTime = 1 << 29;

constexpr int ClampMidiValue(int value)
{
    return std::clamp(value, 0, kMaxMidiValue);
}

constexpr int ClampMidiTime(std::int64_t time)
{
    return static_cast<int>(std::clamp<std::int64_t>(time, 0, kMaxMidiTime));
}

// Articulation and playing styles change what is performed and leave the original, written values alone.
enum class TimeKind { Performed, Original };

// The bar to which a time belongs that falls exactly on a barline.
enum class OnBarline { NextBar, PreviousBar };

// A status byte without its channel.
enum class MidiStatus {
    NoteOff = 0x80,
    NoteOn = 0x90,
    KeyPressure = 0xA0,
    ControlChange = 0xB0,
    ProgramChange = 0xC0,
    ChannelPressure = 0xD0,
    PitchBend = 0xE0,
    SysEx = 0xF0,
    SysCommon = 0xF7,
    Meta = 0xFF,
};

namespace midi_meta {
constexpr int kSequenceNumber = 0;
constexpr int kText = 1;
constexpr int kCopyright = 2;
constexpr int kTrackName = 3;
constexpr int kInstrumentName = 4;
constexpr int kLyric = 5;
constexpr int kMarker = 6;
constexpr int kCuePoint = 7;
constexpr int kProgramName = 8;
constexpr int kDeviceName = 9;
constexpr int kChannelPrefix = 32;
constexpr int kPortPrefix = 33;
constexpr int kEndOfTrack = 47;
constexpr int kTempo = 81;
constexpr int kSmpteOffset = 84;
constexpr int kTimeSignature = 88;
constexpr int kKeySignature = 89;
constexpr int kSequencerSpecific = 127;
} // namespace midi_meta

namespace midi_controller {
constexpr int kBankSelect = 0;
constexpr int kModulation = 1;
constexpr int kVolume = 7;
constexpr int kPan = 10;
constexpr int kLowByteOffset = 32; // Controllers 32 to 63 carry the low bytes of 0 to 31.
constexpr int kSustainPedal = 64;
constexpr int kResetAll = 121;
constexpr int kAllNotesOff = 123;
} // namespace midi_controller

// What a search for events looks for.
struct TMidiEventKind {
    MidiStatus status;
    int subType = 0; // The controller or the meta type; 0 for every other status.

    static constexpr TMidiEventKind Meta(int type) { return {MidiStatus::Meta, type}; }
    static constexpr TMidiEventKind Controller(int number) { return {MidiStatus::ControlChange, number}; }

    auto operator<=>(const TMidiEventKind&) const = default;
};

// A time signature as a MIDI file states it.
struct TMidiMeter {
    int numerator = 4;
    int denominator = 4;
    int clocksPerClick = 120;
    int thirtySecondsPerQuarter = 8;

    int GetBarLength(int division) const
    {
        return ClampMidiTime(std::int64_t{division} * 4 * numerator / std::max(denominator, 1));
    }

    bool operator==(const TMidiMeter&) const = default;
};

struct TMidiKeySignature {
    int sharps = 0; // -7 to 7; flats are negative.
    bool minor = false;

    bool operator==(const TMidiKeySignature&) const = default;
};

// Bar and beat count from 0 here, and from 1 where they are shown.
struct TMidiPosition {
    int bar = 0;
    int beat = 0;
    int tick = 0;

    bool operator==(const TMidiPosition&) const = default;
};

// The lowest and the highest key that a stretch of music uses.
struct TMidiKeyRange {
    int lowest = -1;
    int highest = -1;

    bool IsEmpty() const { return lowest < 0; }
    void Add(int key)
    {
        lowest = IsEmpty() ? key : std::min(lowest, key);
        highest = std::max(highest, key);
    }
};

// A message for the player: status and channel in bits 0-7, data in bits 8-15 and 16-23, the port in bits 24-31.
using TMidiMessage = std::uint32_t;

constexpr TMidiMessage MakeMidiMessage(MidiStatus status, int port, int channel, int data1 = 0, int data2 = 0)
{
    return static_cast<TMidiMessage>(status) | (channel & 0x0F) | (data1 & 0x7F) << 8 | (data2 & 0x7F) << 16 |
           (port & 0x7F) << 24;
}

} // namespace notavio
