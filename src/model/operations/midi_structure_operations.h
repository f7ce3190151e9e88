// The undoable changes to the frame of the MIDI model: division, time signatures, instruments, tracks, bars and
// measures. A container comes back empty; whoever deletes one first deletes what it holds, in the same group.

#pragma once

#include "model/midi/midi_instrument.h"
#include "model/operations/midi_operation.h"

namespace notavio {

class COpMidiDivisionChg final : public CMidiSwapOperation<COpMidiDivisionChg, int> {
public:
    COpMidiDivisionChg(CMidi& midi, int division);
    bool Apply() override;
};

// A bar's time signature, and the id of the event that states it, where it has one.
struct TMidiBarMeter {
    TMidiMeter meter;
    int eventId = kNoMidiId;

    bool operator==(const TMidiBarMeter&) const = default;
};

class COpMidiTimeSignatureChg final : public CMidiSwapOperation<COpMidiTimeSignatureChg, TMidiBarMeter> {
public:
    COpMidiTimeSignatureChg(const CMidiSystem& system, const TMidiMeter& meter);
    bool Apply() override;
};

// Changes the instrument's own program. Having none is a value too.
class COpMidiInstrumentChg final : public CMidiSwapOperation<COpMidiInstrumentChg, std::optional<int>> {
public:
    COpMidiInstrumentChg(const CMidiInstrument& instrument, int program);
    bool Apply() override;

private:
    int m_instrumentId;
};

class CMidiInstrumentImage {
public:
    explicit CMidiInstrumentImage(const CMidiInstrument& instrument);
    CMidiInstrumentImage(CMidi& midi, int id, TMidiInstrumentSettings settings);

    bool Insert() const;
    bool Remove() const;

private:
    CMidi* m_midi;
    int m_id;
    TMidiInstrumentSettings m_settings;
};

class CMidiTrackImage {
public:
    explicit CMidiTrackImage(const CMidiTrack& track);
    CMidiTrackImage(const CMidiPart& part, int id, int index, std::string name);

    bool Insert() const;
    bool Remove() const;

private:
    TMidiPath m_path;
    int m_index;
    std::string m_name;
};

class CMidiSystemImage {
public:
    CMidiSystemImage(const CMidiPart& part, int id, int index);

    bool Insert() const;
    bool Remove() const;

private:
    TMidiPath m_path;
    int m_index;
};

class CMidiMeasureImage {
public:
    explicit CMidiMeasureImage(const CMidiMeasure& measure);
    CMidiMeasureImage(const CMidiTrack& track, const CMidiSystem& system, int id);

    bool Insert() const;
    bool Remove() const;

private:
    TMidiPath m_path;
    int m_id;
};

using COpMidiInstrumentIns = CMidiPresenceOperation<CMidiInstrumentImage, true>;
using COpMidiInstrumentDel = CMidiPresenceOperation<CMidiInstrumentImage, false>;
using COpMidiTrackIns = CMidiPresenceOperation<CMidiTrackImage, true>;
using COpMidiTrackDel = CMidiPresenceOperation<CMidiTrackImage, false>;
using COpMidiSystemIns = CMidiPresenceOperation<CMidiSystemImage, true>;
using COpMidiSystemDel = CMidiPresenceOperation<CMidiSystemImage, false>;
using COpMidiMeasureIns = CMidiPresenceOperation<CMidiMeasureImage, true>;
using COpMidiMeasureDel = CMidiPresenceOperation<CMidiMeasureImage, false>;

} // namespace notavio
