#include "model/midi/event_fields.h"

#include "base/settings/settings.h"
#include "base/text.h"
#include "model/midi/channel_events.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_names.h"
#include "model/midi/midi_note.h"
#include "model/midi/midi_part.h"
#include "model/midi/midi_system.h"
#include "model/midi/midi_track.h"
#include "model/midi/sysex_events.h"
#include "model/midi/text_events.h"
#include "model/operations/undo_transaction.h"

namespace notavio {

namespace {

using namespace midi_field;
using TFields = std::vector<TMidiField>;
using TNumberChange = std::function<void(CUndoTransaction&, int)>;

constexpr int kMaxByte = 255;

TMidiField NumberField(std::string title, int value, int minimum, int maximum, TNumberChange change)
{
    const auto changeValue = [change = std::move(change)](CUndoTransaction& transaction,
                                                          const TMidiFieldValue& number) {
        change(transaction, std::get<int>(number));
    };
    return {std::move(title), std::to_string(value), MidiFieldEditor::Number, value, minimum, maximum, changeValue};
}

TMidiField Shown(TMidiField field, MidiFieldEditor editor, std::optional<std::string> text = {})
{
    field.editor = editor;
    field.text = text.value_or(field.text);
    return field;
}

TMidiField PitchField(int key, TNumberChange change)
{
    return Shown(NumberField("Pitch", key, 0, kMaxMidiValue, std::move(change)), MidiFieldEditor::Pitch,
                 MidiKeyToName(key));
}

template <class Event>
TMidiField BytesField(std::string title, Event& event, TBytes bytes)
{
    std::string text;
    for (const int byte : bytes)
        text += Format("%02X ", byte);
    return {.title = std::move(title),
            .text = text,
            .editor = MidiFieldEditor::HexData,
            .value = std::move(bytes),
            .change = [&event](CUndoTransaction& transaction, const TMidiFieldValue& data) {
                event.ChangeData(transaction, std::get<TBytes>(data));
            }};
}

bool HasFixedTime(const CMidiTrackEvent& event)
{
    if (event.Is(CMidiProgramChange::kKind))
        return static_cast<const CMidiProgramChange&>(event).IsAutomatic();
    if (event.Is(CMidiMetaKeySignature::kKind) || event.Is(CMidiTimeSignature::kKind))
        return event.GetMeasure()->GetSystem().IsLinked();
    return event.Is(CMidiLyricText::kKind) && event.IsLinked();
}

TMidiField TimeField(CMidiTrackEvent& event, TimeKind kind)
{
    const int time = event.GetAbsTime(kind);
    const TNumberChange move = [&event](CUndoTransaction& transaction, int newTime) {
        // Moving a note-off or a tied note can replace it.
        const CMidiNote* note =
            event.IsNoteOff() ? &static_cast<CMidiDurationEndEvent&>(event).GetOwner() : AsMidiNote(&event);
        CMidiTrackEvent& lasting = note ? note->GetFirstTied() : event;
        const CUndoGroup group(transaction, event.IsNoteOff() ? "Change note duration" : "Change note start time");
        event.MoveTo(transaction, newTime);
        if (!lasting.GetMeasure()->IsLinked())
            lasting.UpdateInstrument(transaction);
    };
    return Shown(NumberField("Time", time, 0, kMaxMidiTime, move),
                 HasFixedTime(event) ? MidiFieldEditor::None : MidiFieldEditor::Time,
                 event.GetTrack()->GetPart().FormatTime(time));
}

void DescribeChannel(TFields& fields, CMidiEvent& event)
{
    const bool showsVoice = event.GetMeasure() && event.GetMeasure()->IsLinked();
    const int count = showsVoice ? kVoiceCount : kMidiChannelCount;
    const TMidiField field = NumberField(fields[kChannel].title, event.GetVoice(), 0, count - 1,
                                         std::bind_front(&CMidiEvent::ChangeChannel, &event));
    fields[kChannel] = Shown(field, showsVoice ? MidiFieldEditor::None : MidiFieldEditor::Channel,
                             std::to_string(event.GetVoice() + 1));
}

std::string FormatDuration(const CMidiNote& note, int duration)
{
    if (!note.GetMeasure() || AppSettings().Get(setting::kTimeDisplay) == setting::TimeDisplay::Ticks)
        return std::to_string(duration);
    const TMidiPosition length = note.GetMeasure()->GetSystem().TimeToPositionInRun(duration);
    return Format("%d:%d:%04d", length.bar, length.beat, length.tick);
}

void Describe(TFields& fields, CMidiNote& note, TimeKind kind)
{
    const int duration = note.GetTiedDuration(kind);
    const TNumberChange changeDuration = std::bind_front(&CMidiNote::ChangeDuration, &note.GetFirstTied());
    fields[kDuration] = Shown(NumberField("Duration", duration, 0, kMaxMidiTime, changeDuration),
                              MidiFieldEditor::Duration, FormatDuration(note, duration));
    fields[kPitch] = PitchField(note.GetKey(), std::bind_front(&CMidiNote::ChangeKey, &note));
    fields.push_back(Shown(NumberField("Velocity", note.GetVelocity(TimeKind::Original), 0, kMaxMidiValue,
                                       std::bind_front(&CMidiNote::ChangeVelocity, &note)),
                           MidiFieldEditor::Number, std::to_string(note.GetVelocity(kind))));
}

void Describe(TFields& fields, CMidiChannelPressure& event)
{
    if (auto* keyed = dynamic_cast<CMidiKeyPressure*>(&event))
        fields[kPitch] = PitchField(keyed->GetKey(), std::bind_front(&CMidiKeyPressure::ChangeKey, keyed));
    fields.push_back(NumberField("Pressure", event.GetValue(), 0, kMaxMidiValue,
                                 std::bind_front(&CMidiChannelPressure::ChangeValue, &event)));
}

void Describe(TFields& fields, CMidiControlEvent& event)
{
    const auto change = [&event](CUndoTransaction& transaction, int value) {
        event.ChangeValue(transaction, event.GetController(), value);
    };
    fields[kStatus].text = GetControllerName(event.GetController());
    if (!event.Is14Bit()) {
        fields.push_back(NumberField("Value", event.GetValue(), 0, kMaxMidiValue, change));
        return;
    }
    const int high = event.GetDataByte();
    const int low = event.GetLowByte();
    fields.push_back(NumberField("MSB", high, 0, kMaxMidiValue, [=](CUndoTransaction& transaction, int byte) {
        change(transaction, byte << 7 | low);
    }));
    fields.push_back(NumberField("LSB", low, 0, kMaxMidiValue, [=](CUndoTransaction& transaction, int byte) {
        change(transaction, high << 7 | byte);
    }));
}

void Describe(TFields& fields, CMidiPitchBend& event)
{
    fields.push_back(NumberField("Pitch bend", event.GetValue(), CMidiPitchBend::kMinimum, CMidiPitchBend::kMaximum,
                                 std::bind_front(&CMidiPitchBend::ChangeValue, &event)));
}

void Describe(TFields& fields, CMidiProgramChange& event)
{
    fields.push_back(Shown(NumberField("Instrument", event.GetProgram(), 0, kMaxMidiValue,
                                       std::bind_front(&CMidiProgramChange::ChangeProgram, &event)),
                           MidiFieldEditor::Instrument, event.GetName()));
    if (event.IsAutomatic())
        fields[kChannel].editor = MidiFieldEditor::None;
}

void Describe(TFields& fields, CMidiSysExEvent& event)
{
    fields[kStatus].text = GetSystemMessageName(event.GetSubType());
    fields.push_back(BytesField("SysEx data", event, event.GetPayload()));
}

void Describe(TFields& fields, CMidiMetaData& event)
{
    fields.push_back(BytesField("Value", event, event.GetData()));
}

void Describe(TFields& fields, CMidiMetaNumber& event)
{
    const int maximum = event.GetSubType() == midi_meta::kSequenceNumber ? 0xFFFF : kMaxByte;
    fields.push_back(
        NumberField("Value", event.GetValue(), 0, maximum, std::bind_front(&CMidiMetaNumber::ChangeValue, &event)));
}

void Describe(TFields& fields, CMidiMetaText& event)
{
    fields.push_back({.title = "Value",
                      .text = event.GetDisplayText(),
                      .editor = MidiFieldEditor::Text,
                      .value = event.GetDisplayText(),
                      .change = [&event](CUndoTransaction& transaction, const TMidiFieldValue& text) {
                          if (std::get<std::string>(text) != event.GetDisplayText())
                              event.ChangeText(transaction, std::get<std::string>(text));
                      }});
}

void Describe(TFields& fields, CMidiTempo& event)
{
    fields.push_back(NumberField(
        "Tempo", event.GetBpm(), 1, CMidiTempo::kSlowestTempo,
        [&event](CUndoTransaction& transaction, int bpm) { event.ChangeTempo(transaction, ConvertTempoBpm(bpm)); }));
}

void Describe(TFields& fields, CMidiMetaSMPTE& event)
{
    const auto add = [&](const char* title, std::uint8_t TMidiSmpteOffset::*member, int maximum) {
        fields.push_back(NumberField(title, event.GetOffset().*member, 0, maximum,
                                     [&event, member](CUndoTransaction& transaction, int value) {
                                         TMidiSmpteOffset offset = event.GetOffset();
                                         offset.*member = static_cast<std::uint8_t>(value);
                                         event.ChangeOffset(transaction, offset);
                                     }));
    };
    add("Hr.", &TMidiSmpteOffset::hours, 127);
    add("Min.", &TMidiSmpteOffset::minutes, 59);
    add("Sec.", &TMidiSmpteOffset::seconds, 59);
    add("Fr.", &TMidiSmpteOffset::frames, 29);
    add("Ff.", &TMidiSmpteOffset::fractionalFrames, 99);
}

void Describe(TFields& fields, CMidiTimeSignature& event)
{
    const auto add = [&](const char* title, int TMidiMeter::*member, int minimum, int maximum, MidiFieldEditor editor) {
        const auto change = [&event, member](CUndoTransaction& transaction, int value) {
            TMidiMeter meter = event.GetFields();
            meter.*member = value;
            event.ChangeTimeSignature(transaction, meter);
        };
        fields.push_back(Shown(NumberField(title, event.GetFields().*member, minimum, maximum, change), editor));
    };
    add("Numerator", &TMidiMeter::numerator, 1, 32, MidiFieldEditor::Numerator);
    add("Denominator", &TMidiMeter::denominator, 1, 64, MidiFieldEditor::Denominator);
    add("MIDI clocks", &TMidiMeter::clocksPerClick, 0, kMaxByte, MidiFieldEditor::Number);
    add("Notated 32nds", &TMidiMeter::thirtySecondsPerQuarter, 0, kMaxByte, MidiFieldEditor::Number);
}

void Describe(TFields& fields, CMidiMetaKeySignature& event)
{
    constexpr int kMax = CMidiMetaKeySignature::kMaxAccidentals;
    const auto [sharps, minor] = event.GetKey();
    const std::string name = sharps == 0 ? "C" : Format("%d %c", std::abs(sharps), sharps > 0 ? '#' : 'b');
    fields.push_back(Shown(
        NumberField("Key", sharps, -kMax, kMax, std::bind_front(&CMidiMetaKeySignature::ChangeSharpsFlats, &event)),
        MidiFieldEditor::KeySignature, name));
    fields.push_back(
        Shown(NumberField("Tonality", minor, 0, 1, std::bind_front(&CMidiMetaKeySignature::ChangeTonality, &event)),
              MidiFieldEditor::Tonality, minor ? "minor" : "major"));
}

template <class... Events>
void DescribeAsOneOf(TFields& fields, CMidiTrackEvent& event)
{
    ((dynamic_cast<Events*>(&event) ? Describe(fields, static_cast<Events&>(event)) : void()), ...);
}

} // namespace

std::vector<TMidiField> GetMidiEventFields(CMidiTrackEvent& event, TimeKind kind)
{
    const bool isMeta = event.GetStatusType() == MidiStatus::Meta;
    const CMidiMeasure* measure = event.GetMeasure();
    TFields fields{
        {"Status",
         isMeta ? GetMetaTypeName(event.GetSubType()) : GetMidiStatusName(static_cast<int>(event.GetStatusType()))},
        {measure && measure->IsLinked() ? "Voice" : "Channel"},
        measure ? TimeField(event, kind) : TMidiField{"Time"},
        {"Duration"},
        {"Pitch"},
    };

    if (event.IsChannelEvent())
        DescribeChannel(fields, static_cast<CMidiEvent&>(event));
    if (CMidiNote* note = AsMidiNote(&event))
        Describe(fields, *note, kind);
    DescribeAsOneOf<CMidiChannelPressure, CMidiControlEvent, CMidiPitchBend, CMidiProgramChange, CMidiSysExEvent,
                    CMidiMetaData, CMidiMetaNumber, CMidiMetaText, CMidiTempo, CMidiMetaSMPTE, CMidiTimeSignature,
                    CMidiMetaKeySignature>(fields, event);
    if (fields.size() == kFirstValue)
        fields.push_back({isMeta ? "Value" : "P1"});
    return fields;
}

bool ApplyMidiField(CUndoTransaction& transaction, const TMidiField& field, const TMidiFieldValue& value)
{
    const int* number = std::get_if<int>(&value);
    if (field.editor == MidiFieldEditor::None || value.index() != field.value.index() ||
        (number && (*number < field.minimum || *number > field.maximum)))
        return false;
    field.change(transaction, value);
    return true;
}

} // namespace notavio
