#include "model/symbols/midi_chunk.h"

#include "base/bytes.h"
#include "base/text.h"
#include "model/operations/mark_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/paste_context.h"
#include "model/score/record_factory.h"
#include "model/symbols/symbol_helpers.h"

namespace notavio {
namespace {

constexpr int kTrackNameMetaType = 3;
constexpr int kHighestChannel = 15;
constexpr int kHighestEventType = 0xFF;
constexpr int kLatestTime = 1 << 30;

TBytes ToBytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

int GetPositionOf(const CMeasure& measure, int time)
{
    return std::clamp(measure.GetFraction(time), 0, kMeasureSpan);
}

template <class T>
T* CreateAs(CUndoTransaction& transaction, CMeasure& measure, KindTag tag, TMidiEventRecord event)
{
    return static_cast<T*>(CMidiChunk::Create(transaction, measure, tag, std::move(event)));
}

} // namespace

CMidiChunk::CMidiChunk(ObjectId id, KindTag tag, int number) : CMeasureChunk(id, tag), m_event{.number = number} {}

CMidiChunk* CMidiChunk::Create(CUndoTransaction& transaction, CMeasure& measure, KindTag tag, TMidiEventRecord event)
{
    std::unique_ptr<CScoreObject> object = CreateScoreObject(tag, transaction.NewObjectId());
    if (!dynamic_cast<CMidiChunk*>(object.get()))
        return nullptr;
    auto symbol = Downcast<CMidiChunk>(std::move(object));
    symbol->SetEvent(event);
    symbol->SetPosition(GetPositionOf(measure, event.time));
    return transaction.Insert<COpMeasureChunkIns>(measure, std::move(symbol));
}

void CMidiChunk::SetEvent(const TMidiEventRecord& event)
{
    m_event = event;
    m_event.time = std::clamp(event.time, 0, kLatestTime);
    m_event.channel = std::clamp(event.channel, kNoVoice, kHighestChannel);
    m_event.number = std::clamp(event.number, 0, kHighestEventType);
}

void CMidiChunk::ChangeEvent(CUndoTransaction& transaction, const TMidiEventRecord& event)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    const bool moves = event.time != m_event.time;
    transaction.Do<COpMidiChunkChg>(*this, event);
    if (moves && GetMeasure())
        SetPositionUndoable(transaction, GetPositionOf(*GetMeasure(), m_event.time));
}

void CMidiChunk::MoveToMidiPosition(CUndoTransaction& transaction, CSystem& bar, int time)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    if (MoveToBar(transaction, *this, bar))
        ChangeField(transaction, &TMidiEventRecord::time, time);
}

void CMidiChunk::SetVoice(CUndoTransaction& transaction, int voice)
{
    ChangeField(transaction, &TMidiEventRecord::channel, voice);
}

CMeasureChunk* CMidiChunk::PasteTo(CMeasure& target, const TPasteContext& context, int xOffset) const
{
    auto* copy = static_cast<CMidiChunk*>(CMeasureChunk::PasteTo(target, context, xOffset));
    // An x is coarser than a time, so a copy that has not moved keeps the time it had.
    if (copy &&
        (copy->GetPosition() != GetPosition() || copy->GetMeasure()->GetLength() != GetMeasure()->GetLength())) {
        TMidiEventRecord event = m_event;
        event.time = copy->GetMeasure()->GetDuration(copy->GetPosition());
        context.transaction.Do<COpMidiChunkChg>(*copy, event);
    }
    return copy;
}

void CMidiChunk::Read(CENFReadStream& stream)
{
    CMeasureChunk::Read(stream);
    m_event.number = stream.InRange(stream.ReadI32(), 0, kHighestEventType, "type of MIDI event");
    m_event.time = stream.InRange(stream.ReadI32(), 0, kLatestTime, "time of a MIDI event");
    m_event.channel = stream.InRange(stream.ReadI8(), kNoVoice, kHighestChannel, "MIDI channel");
    switch (GetTag()) {
    case tag::kChannelPressure: m_event.data2 = stream.ReadI32(); break;
    case tag::kKeyPressure:
        m_event.data2 = stream.ReadI32();
        m_event.data1 = stream.ReadI32();
        break;
    case tag::kControlChange:
        m_event.data1 = stream.ReadI32();
        m_event.data2 = stream.ReadI32();
        break;
    case tag::kProgramChange: m_event.data1 = stream.ReadU8(); break;
    case tag::kPitchBend: m_event.data1 = stream.ReadI32(); break;
    default: m_event.bytes = stream.ReadByteVector();
    }
}

void CMidiChunk::WriteBody(CENFWriteStream& stream) const
{
    CMeasureChunk::WriteBody(stream);
    stream.WriteI32(m_event.number);
    stream.WriteI32(m_event.time);
    stream.WriteI8(m_event.channel);
    switch (GetTag()) {
    case tag::kChannelPressure: stream.WriteI32(m_event.data2); break;
    case tag::kKeyPressure:
        stream.WriteI32(m_event.data2);
        stream.WriteI32(m_event.data1);
        break;
    case tag::kControlChange:
        stream.WriteI32(m_event.data1);
        stream.WriteI32(m_event.data2);
        break;
    case tag::kProgramChange: stream.WriteU8(m_event.data1); break;
    case tag::kPitchBend: stream.WriteI32(m_event.data1); break;
    default: stream.WriteBytes(m_event.bytes);
    }
}

CChanPressureChunk* CChanPressureChunk::Create(CUndoTransaction& transaction, CMeasure& measure, int time, int channel,
                                               int pressure)
{
    return CreateAs<CChanPressureChunk>(transaction, measure, tag::kChannelPressure,
                                        {.time = time, .channel = channel, .data2 = pressure});
}

void CChanPressureChunk::SetValue(CUndoTransaction& transaction, int pressure)
{
    ChangeField(transaction, &TMidiEventRecord::data2, pressure);
}

CKeyPressureChunk* CKeyPressureChunk::Create(CUndoTransaction& transaction, CMeasure& measure, int time, int channel,
                                             int key, int pressure)
{
    return CreateAs<CKeyPressureChunk>(transaction, measure, tag::kKeyPressure,
                                       {.time = time, .channel = channel, .data1 = key, .data2 = pressure});
}

void CKeyPressureChunk::SetKey(CUndoTransaction& transaction, int key)
{
    ChangeField(transaction, &TMidiEventRecord::data1, key);
}

CControlEvChunk* CControlEvChunk::Create(CUndoTransaction& transaction, CMeasure& measure, int time, int channel,
                                         int controller, int value)
{
    return CreateAs<CControlEvChunk>(transaction, measure, tag::kControlChange,
                                     {.time = time, .channel = channel, .data1 = controller, .data2 = value});
}

void CControlEvChunk::SetValue(CUndoTransaction& transaction, int /*index*/, int value)
{
    ChangeField(transaction, &TMidiEventRecord::data2, value);
}

void CControlEvChunk::SyncToMidi(CUndoTransaction& transaction, CSystem& bar, int time)
{
    MoveToMidiPosition(transaction, bar, time);
}

CProgramChangeChunk* CProgramChangeChunk::Create(CUndoTransaction& transaction, CMeasure& measure, int time,
                                                 int channel, int program)
{
    return CreateAs<CProgramChangeChunk>(transaction, measure, tag::kProgramChange,
                                         {.time = time, .channel = channel, .data1 = program});
}

void CProgramChangeChunk::SetValue(CUndoTransaction& transaction, int program)
{
    ChangeField(transaction, &TMidiEventRecord::data1, program);
}

CPitchBendChunk* CPitchBendChunk::Create(CUndoTransaction& transaction, CMeasure& measure, int time, int channel,
                                         int bend)
{
    return CreateAs<CPitchBendChunk>(transaction, measure, tag::kPitchBend,
                                     {.time = time, .channel = channel, .data1 = bend});
}

void CPitchBendChunk::SetValue(CUndoTransaction& transaction, int bend)
{
    ChangeField(transaction, &TMidiEventRecord::data1, bend);
}

CMetaEvChunk* CMetaEvChunk::Create(CUndoTransaction& transaction, CMeasure& measure, int time, int metaType,
                                   std::vector<std::uint8_t> bytes)
{
    return CreateAs<CMetaEvChunk>(transaction, measure, tag::kMetaEvent,
                                  {.time = time, .number = metaType, .bytes = std::move(bytes)});
}

CMetaEvChunk* CMetaEvChunk::CreateText(CUndoTransaction& transaction, CMeasure& measure, int time, int metaType,
                                       std::string_view text)
{
    return Create(transaction, measure, time, metaType, ToBytes(text));
}

void CMetaEvChunk::ChangeData(CUndoTransaction& transaction, std::vector<std::uint8_t> bytes)
{
    ChangeField(transaction, &TMidiEventRecord::bytes, std::move(bytes));
}

std::string CMetaEvChunk::GetText() const
{
    return DecodeStoredText(AsText(GetEvent().bytes));
}

void CMetaEvChunk::SetText(const std::string& text)
{
    TMidiEventRecord event = GetEvent();
    event.bytes = ToBytes(text);
    SetEvent(event);
}

void CMetaEvChunk::ChangeText(CUndoTransaction& transaction, std::string_view text)
{
    ChangeData(transaction, ToBytes(text));
}

CMeasureChunk* CMetaEvChunk::PasteTo(CMeasure& target, const TPasteContext& context, int xOffset) const
{
    return GetEvent().number == kTrackNameMetaType ? nullptr : CMidiChunk::PasteTo(target, context, xOffset);
}

CSysExEvChunk* CSysExEvChunk::Create(CUndoTransaction& transaction, CMeasure& measure, int time, int subType,
                                     std::vector<std::uint8_t> bytes)
{
    return CreateAs<CSysExEvChunk>(transaction, measure, tag::kSysEx,
                                   {.time = time, .number = subType, .bytes = std::move(bytes)});
}

void CSysExEvChunk::ChangeData(CUndoTransaction& transaction, std::vector<std::uint8_t> bytes)
{
    ChangeField(transaction, &TMidiEventRecord::bytes, std::move(bytes));
}

} // namespace notavio
