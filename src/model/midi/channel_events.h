// The channel messages other than notes: pressure, controllers, pitch bend and program changes.

#pragma once

#include "model/midi/track_event.h"

namespace notavio {

class CMidiChannelPressure : public CMidiEvent {
public:
    explicit CMidiChannelPressure(int id, int value = 0) : CMidiChannelPressure(id, MidiStatus::ChannelPressure, value)
    {
    }

    std::unique_ptr<CMidiTrackEvent> CloneValues() const override
    {
        return std::make_unique<CMidiChannelPressure>(*this);
    }
    int GetValue() const { return m_value; }
    void SetValue(int value) { m_value = ClampMidiValue(value); }

    TMidiMessage GetMessage(int) const override { return MakeMessage(GetStatusType(), m_value); }
    void ReadData(CMidiByteReader& reader) override;

    static CMidiChannelPressure* Insert(CUndoTransaction& transaction, CMidiMeasure& measure,
                                        CMidiInstrument* instrument, int time, int value);
    void ChangeValue(CUndoTransaction& transaction, int value);

protected:
    CMidiChannelPressure(int id, MidiStatus status, int value) : CMidiEvent(id, status), m_value(ClampMidiValue(value))
    {
    }

private:
    int m_value;
};

class CMidiKeyPressure final : public CMidiChannelPressure {
public:
    explicit CMidiKeyPressure(int id, int pressure = 0, int key = 0)
        : CMidiChannelPressure(id, MidiStatus::KeyPressure, pressure), m_key(ClampMidiValue(key))
    {
    }

    std::unique_ptr<CMidiTrackEvent> CloneValues() const override { return std::make_unique<CMidiKeyPressure>(*this); }
    int GetKey() const { return m_key; }
    void SetKey(int key) { m_key = ClampMidiValue(key); }

    TMidiMessage GetMessage(int) const override { return MakeMessage(GetStatusType(), m_key, GetValue()); }
    void ReadData(CMidiByteReader& reader) override;
    void Write(CMidiByteBuffer& buffer, TimeKind kind) const override;

    static CMidiKeyPressure* Insert(CUndoTransaction& transaction, CMidiMeasure& measure, CMidiInstrument* instrument,
                                    int time, int pressure, int key);
    void ChangeKey(CUndoTransaction& transaction, int key);

private:
    int m_key;
};

// The value of controllers 0 to 31 has 14 bits, which travel as two messages; all others have 7.
class CMidiControlEvent final : public CMidiEvent {
public:
    explicit CMidiControlEvent(int id, int controller = 0, int value = 0);

    std::unique_ptr<CMidiTrackEvent> CloneValues() const override { return std::make_unique<CMidiControlEvent>(*this); }
    int GetSubType() const override { return m_controller; }
    MidiEventRank GetRank() const override;

    int GetController() const { return m_controller; }
    void SetController(int controller);
    bool Is14Bit() const { return m_controller < midi_controller::kLowByteOffset; }
    bool IsPairedController() const { return m_controller < 2 * midi_controller::kLowByteOffset; }

    int GetValue() const { return m_value; }
    void SetValue(int value);
    // The byte of the first message: the high one where there are two.
    int GetDataByte() const { return Is14Bit() ? m_value >> 7 : m_value; }
    int GetLowByte() const { return m_value & 0x7F; }
    void SetHighByte(int byte);
    void SetLowByte(int byte);

    int GetMessageCount() const override;
    TMidiMessage GetMessage(int index) const override;
    void ReadData(CMidiByteReader& reader) override;

    static CMidiControlEvent* Insert(CUndoTransaction& transaction, CMidiMeasure& measure, CMidiInstrument* instrument,
                                     int time, int controller, int value);
    void ChangeValue(CUndoTransaction& transaction, int controller, int value);

private:
    int m_controller;
    int m_value = 0;
    bool m_hasLowByte = false; // A low byte of 0 that was stated is sent too: it selects a bank on some synthesisers.
};

class CMidiPitchBend final : public CMidiEvent {
public:
    static constexpr int kMinimum = -8192;
    static constexpr int kMaximum = 8191;

    explicit CMidiPitchBend(int id, int value = 0) : CMidiEvent(id, MidiStatus::PitchBend) { SetValue(value); }

    std::unique_ptr<CMidiTrackEvent> CloneValues() const override { return std::make_unique<CMidiPitchBend>(*this); }
    int GetValue() const { return m_value; }
    void SetValue(int value) { m_value = std::clamp(value, kMinimum, kMaximum); }

    TMidiMessage GetMessage(int index) const override;
    void ReadData(CMidiByteReader& reader) override;

    static CMidiPitchBend* Insert(CUndoTransaction& transaction, CMidiMeasure& measure, CMidiInstrument* instrument,
                                  int time, int value);
    void ChangeValue(CUndoTransaction& transaction, int value);

private:
    int m_value = 0;
};

// A program change that follows its instrument has no program of its own: it shows and sets the instrument's.
class CMidiProgramChange final : public CMidiEvent {
public:
    static constexpr TMidiEventKind kKind{MidiStatus::ProgramChange};

    explicit CMidiProgramChange(int id, int program = 0, bool followsInstrument = false)
        : CMidiEvent(id, MidiStatus::ProgramChange), m_program(ClampMidiValue(program)), m_follows(followsInstrument)
    {
    }

    std::unique_ptr<CMidiTrackEvent> CloneValues() const override
    {
        return std::make_unique<CMidiProgramChange>(*this);
    }
    // The clone has the program as its own.
    std::unique_ptr<CMidiTrackEvent> Clone() const override;
    MidiEventRank GetRank() const override { return MidiEventRank::ProgramChange; }
    std::string GetName() const override;

    int GetProgram() const;
    void SetProgram(int program);
    bool FollowsInstrument() const { return m_follows; }
    void SetFollowInstrument(bool follow) { m_follows = follow; }
    // One of those with which the track of a staff opens, and which the track itself keeps up.
    bool IsAutomatic() const;

    TMidiMessage GetMessage(int) const override { return MakeMessage(GetStatusType(), GetProgram()); }
    void ReadData(CMidiByteReader& reader) override;

    static CMidiProgramChange* Insert(CUndoTransaction& transaction, CMidiMeasure& measure, CMidiInstrument* instrument,
                                      int time, bool follow, int program);
    CMidiTrackEvent* InsertCopy(CUndoTransaction& transaction, CMidiMeasure& measure, int time) const override;
    void ChangeProgram(CUndoTransaction& transaction, int program);
    void UpdateInstrument(CUndoTransaction& transaction) override;
    void MoveTo(CUndoTransaction& transaction, int absTime) override;
    void Delete(CUndoTransaction& transaction) override;

private:
    int m_program;
    bool m_follows;
};

} // namespace notavio
