#include "model/midi/meta_events.h"

#include "model/midi/event_factory.h"
#include "model/midi/midi.h"
#include "model/midi/midi_byte_buffer.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_part.h"
#include "model/midi/midi_system.h"
#include "model/midi/midi_track.h"
#include "model/operations/midi_event_operations.h"

#include <bit>

namespace notavio {

namespace {

constexpr int kMicrosecondsPerMinute = 60'000'000;
constexpr std::size_t kTempoLength = 3;
constexpr const char* kChangeEvent = "Change midi event";

TBytes EncodeNumber(int value, std::size_t length)
{
    CMidiByteBuffer buffer;
    buffer.WriteUnsigned(static_cast<std::uint32_t>(value), length);
    return buffer.TakeBytes();
}

std::optional<int> DecodeNumber(TByteSpan data, std::size_t length)
{
    if (data.size() < length)
        return std::nullopt;
    return static_cast<int>(CMidiByteReader(data).ReadUnsigned(length));
}

// What holds when playback passes the event backwards: the one before it, or for want of one the event itself.
const CMidiTrackEvent& GetPredecessor(const CMidiTrackEvent& event)
{
    const CMidiTrack* track = event.GetTrack();
    const CMidiTrackEvent* before = track ? track->FindEventBefore(event.GetAbsTime(), event.GetKind()) : nullptr;
    return before ? *before : event;
}

} // namespace

void CMidiMetaEvent::Write(CMidiByteBuffer& buffer, TimeKind) const
{
    buffer.WriteU8(static_cast<int>(MidiStatus::Meta));
    buffer.WriteU8(m_type);
    buffer.WriteCountedBytes(GetData());
}

bool CMidiMetaData::SetData(TByteSpan data)
{
    m_data.assign(data.begin(), data.end());
    return true;
}

CMidiMetaData* CMidiMetaData::Insert(CUndoTransaction& transaction, int type, CMidiMeasure& measure, int time,
                                     TBytes data)
{
    // Searches take an event of a known type to be of that type's class.
    const auto event = CreateMidiEvent(kNoMidiId, MidiStatus::Meta, type);
    auto* values = dynamic_cast<CMidiMetaData*>(event.get());
    if (!values)
        return nullptr;
    values->m_data = std::move(data);
    return CreateIn(transaction, measure, time, *values);
}

void CMidiMetaData::ChangeData(CUndoTransaction& transaction, TBytes data)
{
    COpMidiMetaDataChg::Record(transaction, kChangeEvent, *this, std::move(data));
}

MidiEventRank CMidiMetaNumber::GetRank() const
{
    // A channel prefix stays with the meta events that it governs.
    return GetSubType() == midi_meta::kChannelPrefix ? MidiEventRank::Ordinary : MidiEventRank::Setup;
}

std::size_t CMidiMetaNumber::GetDataLength() const
{
    switch (GetSubType()) {
    case midi_meta::kSequenceNumber: return 2;
    case midi_meta::kChannelPrefix:
    case midi_meta::kPortPrefix: return 1;
    default: return 4;
    }
}

TBytes CMidiMetaNumber::GetData() const
{
    return EncodeNumber(m_value, GetDataLength());
}

bool CMidiMetaNumber::SetData(TByteSpan data)
{
    const std::optional<int> value = DecodeNumber(data, GetDataLength());
    m_value = value.value_or(m_value);
    return value.has_value();
}

CMidiMetaNumber* CMidiMetaNumber::Insert(CUndoTransaction& transaction, int type, CMidiMeasure& measure, int time,
                                         int value)
{
    return CreateIn(transaction, measure, time, CMidiMetaNumber(kNoMidiId, type, value));
}

void CMidiMetaNumber::ChangeValue(CUndoTransaction& transaction, int value)
{
    COpMidiMetaNumberChg::Record(transaction, kChangeEvent, *this, value);
}

CMidiMetaEOT* CMidiMetaEOT::Insert(CUndoTransaction& transaction, CMidiMeasure& measure, int time)
{
    const int id = measure.GetMidi().NewId();
    RecordMidiChange<COpMidiEventIns>(transaction, "Insert midi event", measure, id, time, CMidiMetaEOT(id));
    return static_cast<CMidiMetaEOT*>(measure.FindEventById(id));
}

void CMidiMetaEOT::MoveTo(CUndoTransaction& transaction, int absTime)
{
    absTime = std::max(absTime, 0);
    if (!GetMeasure())
        return;
    const CUndoGroup group(transaction, "Change note start time");
    const OnBarline rule = GetTrack()->GetRuleForEndAt(absTime);
    if (GetTrack()->EnsureMeasureAt(transaction, absTime, rule) != GetMeasure() || absTime != GetAbsTime())
        transaction.DoOperation(std::make_unique<COpMidiEventTimeChg>(*this, absTime, rule));
}

void CMidiMetaEOT::Delete(CUndoTransaction& transaction)
{
    if (GetMeasure())
        RecordMidiChange<COpMidiEventDel>(transaction, "Delete midi event", *this);
}

int ConvertTempoBpm(int value)
{
    return value < 1 ? 0 : kMicrosecondsPerMinute / value;
}

TMidiMessage CMidiTempo::GetMessage(int index) const
{
    return index < 0 ? GetPredecessor(*this).GetMessage(-index) : kMessageCode << 24 | m_tempo;
}

TBytes CMidiTempo::GetData() const
{
    return EncodeNumber(m_tempo, kTempoLength);
}

bool CMidiTempo::SetData(TByteSpan data)
{
    const std::optional<int> tempo = DecodeNumber(data, kTempoLength);
    m_tempo = tempo.value_or(m_tempo);
    return tempo.has_value();
}

CMidiTempo* CMidiTempo::Insert(CUndoTransaction& transaction, CMidiMeasure& measure, int time, int microseconds)
{
    return CreateIn(transaction, measure, time, CMidiTempo(kNoMidiId, microseconds));
}

void CMidiTempo::ChangeTempo(CUndoTransaction& transaction, int microseconds)
{
    COpMidiTempoChg::Record(transaction, "Tempo properties", *this, microseconds);
}

TBytes CMidiMetaSMPTE::GetData() const
{
    return {m_offset.hours, m_offset.minutes, m_offset.seconds, m_offset.frames, m_offset.fractionalFrames};
}

bool CMidiMetaSMPTE::SetData(TByteSpan data)
{
    if (data.size() < 5)
        return false;
    m_offset = {data[0], data[1], data[2], data[3], data[4]};
    return true;
}

CMidiMetaSMPTE* CMidiMetaSMPTE::Insert(CUndoTransaction& transaction, CMidiMeasure& measure, int time,
                                       TMidiSmpteOffset offset)
{
    return CreateIn(transaction, measure, time, CMidiMetaSMPTE(kNoMidiId, offset));
}

void CMidiMetaSMPTE::ChangeOffset(CUndoTransaction& transaction, TMidiSmpteOffset offset)
{
    COpMidiSMPTEChg::Record(transaction, "Change SMPTE offset", *this, offset);
}

std::optional<TMidiMeter> CMidiTimeSignature::Decode(TByteSpan data)
{
    constexpr int kMaxDenominatorPower = 7;
    if (data.size() < 4 || data[0] == 0 || data[1] > kMaxDenominatorPower)
        return std::nullopt;
    return TMidiMeter{data[0], 1 << data[1], data[2], data[3]};
}

TBytes CMidiTimeSignature::Encode(const TMidiMeter& meter)
{
    CMidiByteBuffer buffer;
    buffer.WriteU8(std::clamp(meter.numerator, 1, 255));
    buffer.WriteU8(std::bit_width(static_cast<unsigned>(std::max(meter.denominator, 1))) - 1);
    buffer.WriteU8(meter.clocksPerClick);
    buffer.WriteU8(meter.thirtySecondsPerQuarter);
    return buffer.TakeBytes();
}

TMidiMeter CMidiTimeSignature::GetFields() const
{
    return GetMeasure() ? GetMeasure()->GetTimeSignature() : TMidiMeter{};
}

TMidiMessage CMidiTimeSignature::GetMessage(int index) const
{
    if (index < 0)
        return GetPredecessor(*this).GetMessage(-index);
    const TBytes data = GetData();
    return kMessageCode << 24 | data[0] << 16 | data[1] << 8;
}

bool CMidiTimeSignature::SetData(TByteSpan data)
{
    const std::optional<TMidiMeter> meter = Decode(data);
    if (meter && GetMeasure())
        GetMeasure()->GetSystem().AssignTimeSignature(*meter);
    return meter.has_value();
}

CMidiTimeSignature* CMidiTimeSignature::Insert(CUndoTransaction& transaction, CMidiMeasure& measure,
                                               const TMidiMeter& meter)
{
    const CUndoGroup group(transaction, "Insert midi event");
    return measure.GetSystem().ChangeTimeSignature(transaction, meter);
}

CMidiTrackEvent* CMidiTimeSignature::InsertCopy(CUndoTransaction& transaction, CMidiMeasure& measure, int) const
{
    return Insert(transaction, measure, GetFields());
}

void CMidiTimeSignature::ChangeTimeSignature(CUndoTransaction& transaction, const TMidiMeter& meter)
{
    if (GetMeasure())
        GetMeasure()->GetSystem().ChangeTimeSignature(transaction, meter);
}

void CMidiTimeSignature::GiveUpBars(CUndoTransaction& transaction)
{
    const CMidiSystem* previous = GetMeasure()->GetSystem().GetPrev();
    ChangeTimeSignature(transaction, previous ? previous->GetTimeSignature() : TMidiMeter{});
}

void CMidiTimeSignature::MoveTo(CUndoTransaction& transaction, int absTime)
{
    const CMidiSystem* target = GetMeasure() ? GetTrack()->GetPart().FindSystemAt(absTime) : nullptr;
    if (!target || target->GetTimeSignatureEvent())
        return;
    const CUndoGroup group(transaction, "Change note start time");
    const TMidiMeter meter = GetFields();
    GiveUpBars(transaction);
    CMidiMetaEvent::MoveTo(transaction, target->GetStart());
    ChangeTimeSignature(transaction, meter);
}

void CMidiTimeSignature::Delete(CUndoTransaction& transaction)
{
    if (!GetMeasure())
        return;
    const CUndoGroup group(transaction, "Delete midi event");
    GiveUpBars(transaction);
    CMidiMetaEvent::Delete(transaction);
}

void CMidiMetaKeySignature::SetKey(TMidiKeySignature key)
{
    m_key = {std::clamp(key.sharps, -kMaxAccidentals, kMaxAccidentals), key.minor};
}

TBytes CMidiMetaKeySignature::GetData() const
{
    return {static_cast<std::uint8_t>(m_key.sharps), m_key.minor};
}

bool CMidiMetaKeySignature::SetData(TByteSpan data)
{
    if (data.size() < 2)
        return false;
    SetKey({static_cast<std::int8_t>(data[0]), data[1] != 0});
    return true;
}

CMidiMetaKeySignature* CMidiMetaKeySignature::Insert(CUndoTransaction& transaction, CMidiMeasure& measure, int time,
                                                     TMidiKeySignature key)
{
    return CreateIn(transaction, measure, time, CMidiMetaKeySignature(kNoMidiId, key));
}

void CMidiMetaKeySignature::ChangeKeySignature(CUndoTransaction& transaction, TMidiKeySignature key)
{
    COpMidiKeySignatureChg::Record(transaction, "Change key signature", *this, key);
}

} // namespace notavio
