// The undoable changes to single MIDI events. The events' own Change... functions record them.

#pragma once

#include "model/midi/channel_events.h"
#include "model/midi/midi_note.h"
#include "model/midi/sysex_events.h"
#include "model/midi/text_events.h"
#include "model/operations/midi_operation.h"

namespace notavio {

template <class Event, auto kGet>
using TMidiEventValue = std::decay_t<std::invoke_result_t<decltype(kGet), const Event&>>;

// Changes what a getter reads and a setter writes.
template <class Event, auto kGet, auto kSet>
class COpMidiEventChg final
    : public CMidiSwapOperation<COpMidiEventChg<Event, kGet, kSet>, TMidiEventValue<Event, kGet>> {
public:
    using Value = TMidiEventValue<Event, kGet>;

    COpMidiEventChg(const Event& event, Value value)
        : CMidiSwapOperation<COpMidiEventChg, Value>(TMidiPath::Of(event), std::invoke(kGet, event), std::move(value))
    {
    }

    static bool Record(CUndoTransaction& transaction, std::string_view title, const Event& event, Value value)
    {
        return RecordMidiChange<COpMidiEventChg>(transaction, title, event, std::move(value));
    }

    bool Apply() override
    {
        auto* event = dynamic_cast<Event*>(this->m_path.ResolveEvent());
        if (event)
            std::invoke(kSet, *event, this->m_newValue);
        return event != nullptr;
    }
};

struct TMidiKeyVelocity {
    int key = 0;
    int velocity = 0;

    static TMidiKeyVelocity Of(const CMidiNote& note) { return {note.GetKey(), note.GetVelocity(TimeKind::Original)}; }
    static void Set(CMidiNote& note, const TMidiKeyVelocity& value);
    bool operator==(const TMidiKeyVelocity&) const = default;
};

struct TMidiControlValue {
    int controller = 0;
    int value = 0;

    static TMidiControlValue Of(const CMidiControlEvent& event) { return {event.GetController(), event.GetValue()}; }
    static void Set(CMidiControlEvent& event, const TMidiControlValue& value);
    bool operator==(const TMidiControlValue&) const = default;
};

using COpMidiNoteChg = COpMidiEventChg<CMidiNote, &TMidiKeyVelocity::Of, &TMidiKeyVelocity::Set>;
using COpMidiControlChg = COpMidiEventChg<CMidiControlEvent, &TMidiControlValue::Of, &TMidiControlValue::Set>;
using COpMidiChannelPressureChg =
    COpMidiEventChg<CMidiChannelPressure, &CMidiChannelPressure::GetValue, &CMidiChannelPressure::SetValue>;
using COpMidiKeyPressureChg = COpMidiEventChg<CMidiKeyPressure, &CMidiKeyPressure::GetKey, &CMidiKeyPressure::SetKey>;
using COpMidiPitchBendChg = COpMidiEventChg<CMidiPitchBend, &CMidiPitchBend::GetValue, &CMidiPitchBend::SetValue>;
using COpMidiPChChg =
    COpMidiEventChg<CMidiProgramChange, &CMidiProgramChange::GetProgram, &CMidiProgramChange::SetProgram>;
using COpMidiTempoChg = COpMidiEventChg<CMidiTempo, &CMidiTempo::GetTempo, &CMidiTempo::SetTempo>;
using COpMidiKeySignatureChg =
    COpMidiEventChg<CMidiMetaKeySignature, &CMidiMetaKeySignature::GetKey, &CMidiMetaKeySignature::SetKey>;
using COpMidiMetaNumberChg = COpMidiEventChg<CMidiMetaNumber, &CMidiMetaNumber::GetValue, &CMidiMetaNumber::SetValue>;
using COpMidiSMPTEChg = COpMidiEventChg<CMidiMetaSMPTE, &CMidiMetaSMPTE::GetOffset, &CMidiMetaSMPTE::SetOffset>;
using COpMidiMetaDataChg = COpMidiEventChg<CMidiMetaData, &CMidiMetaData::GetData, &CMidiMetaData::SetData>;
using COpMidiSysExChg = COpMidiEventChg<CMidiSysExEvent, &CMidiSysExEvent::GetPayload, &CMidiSysExEvent::SetPayload>;
using COpMidiTextChg = COpMidiEventChg<CMidiMetaText, &CMidiMetaText::GetText, &CMidiMetaText::SetText>;

// For channel events and instrument names alike. The value is the instrument's id.
class COpMidiEventInstrChg final : public CMidiSwapOperation<COpMidiEventInstrChg, int> {
public:
    COpMidiEventInstrChg(const CMidiTrackEvent& event, const CMidiInstrument* instrument);
    bool Apply() override;
};

// Moves an event to the first instrument on a channel, which is made if there is none. Undo brings back the very
// instrument that the event had, since several can share a channel.
class COpMidiEventChanChg final : public CMidiAtomOperation {
public:
    COpMidiEventChanChg(const CMidiEvent& event, int channel);
    bool Apply() override;
    std::unique_ptr<COperation> CreateInverse() const override;

private:
    int m_channel;
    std::unique_ptr<COpMidiEventInstrChg> m_change; // What the last Apply came to.
};

struct TMidiPlacement {
    int time = 0;   // In the song.
    int length = 0; // Of a note's tie chain.
    OnBarline rule = OnBarline::NextBar;
    std::optional<int> index; // In the measure, so that undo restores the order of events on one tick.
};

// Changes the time of an event, the length of a note, or both.
class COpMidiEventTimeDurationChg : public CMidiAtomOperation {
public:
    COpMidiEventTimeDurationChg(const CMidiTrackEvent& event, std::optional<int> absTime, std::optional<int> length,
                                OnBarline rule = OnBarline::NextBar);

    bool Apply() override;
    std::unique_ptr<COperation> CreateInverse() const override;

private:
    TMidiPath m_landing;
    TMidiPlacement m_from;
    TMidiPlacement m_to;
};

class COpMidiEventTimeChg final : public COpMidiEventTimeDurationChg {
public:
    COpMidiEventTimeChg(const CMidiTrackEvent& event, int absTime, OnBarline rule = OnBarline::NextBar)
        : COpMidiEventTimeDurationChg(event, absTime, {}, rule)
    {
    }
};

class COpMidiEventDurationChg final : public COpMidiEventTimeDurationChg {
public:
    COpMidiEventDurationChg(const CMidiNote& note, int length) : COpMidiEventTimeDurationChg(note, {}, length) {}
};

// Everything about an event, and for a note its whole tie chain, that it takes to make it again.
class CMidiEventImage {
public:
    explicit CMidiEventImage(const CMidiTrackEvent& event);
    CMidiEventImage(const CMidiMeasure& measure, int id, int time, const CMidiTrackEvent& values,
                    const CMidiInstrument* instrument = nullptr, int length = 0);

    bool Insert() const;
    bool Remove() const;

private:
    TMidiPath m_path;
    std::shared_ptr<const CMidiTrackEvent> m_values;
    int m_instrumentId;
    int m_length;
    std::optional<int> m_index;
};

using COpMidiEventIns = CMidiPresenceOperation<CMidiEventImage, true>;
using COpMidiEventDel = CMidiPresenceOperation<CMidiEventImage, false>;

} // namespace notavio
