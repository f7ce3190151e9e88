// Where MIDI messages leave the program. Port 0, the "MIDI Mapper", is the built-in synthesiser; the machine's own
// ports follow it.

#pragma once

#include "base/result.h"

#include <compare>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace notavio {

constexpr int kMapperPort = 0;
constexpr const char* kMapperName = "MIDI Mapper";
constexpr int kChannelsPerPort = 16;

// One of the sixteen channels of one port, both counted from 0.
struct TPortChannel {
    int port = 0;
    int channel = 0;

    auto operator<=>(const TPortChannel&) const = default;
};

// A channel message of the MIDI standard, addressed to a port.
struct TShortMessage {
    enum class Kind : std::uint8_t {
        NoteOff = 0x80,
        NoteOn = 0x90,
        KeyPressure = 0xA0,
        Controller = 0xB0,
        Program = 0xC0,
        ChannelPressure = 0xD0,
        PitchBend = 0xE0,
    };

    Kind kind = Kind::NoteOff;
    TPortChannel to;
    int data1 = 0; // the key, controller or program
    int data2 = 0; // the velocity or value

    bool StartsNote() const { return kind == Kind::NoteOn && data2 > 0; }
    bool EndsNote() const { return kind == Kind::NoteOff || (kind == Kind::NoteOn && data2 == 0); }
    bool HasSecondByte() const { return kind != Kind::Program && kind != Kind::ChannelPressure; }
    bool operator==(const TShortMessage&) const = default;
};

// Send comes from the engine's thread, the rest from any.
class IMidiPorts {
public:
    virtual ~IMidiPorts() = default;

    // Both look afresh at what is installed. An output's index is its port number.
    virtual std::vector<std::string> EnumerateMidiOutputs() = 0;
    virtual std::vector<std::string> EnumerateMidiInputs() = 0;

    // Does nothing for a port that is open. The error tells the user what is missing.
    virtual CStatus Open(int port) = 0;
    // Lost when the port is not open.
    virtual void Send(const TShortMessage& message) = 0;
};

// Turns messages into sound. One thread may send while another renders.
class ISynthesizer {
public:
    static constexpr int kSampleRate = 44100;

    virtual ~ISynthesizer() = default;

    virtual void Send(const TShortMessage& message) = 0;
    // Fills the samples, left and right in turn.
    virtual void Render(std::span<std::int16_t> samples) = 0;
};

} // namespace notavio
