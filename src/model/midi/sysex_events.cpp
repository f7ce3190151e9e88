#include "model/midi/sysex_events.h"

#include "model/midi/midi_byte_buffer.h"
#include "model/operations/midi_event_operations.h"

namespace notavio {

void CMidiSysExEvent::Write(CMidiByteBuffer& buffer, TimeKind) const
{
    buffer.WriteU8(static_cast<int>(GetStatusType()));
    buffer.WriteCountedBytes(GetData());
}

CMidiSysExEvent* CMidiSysExEvent::Insert(CUndoTransaction& transaction, CMidiMeasure& measure, int time, TBytes payload)
{
    return CreateIn(transaction, measure, time, CMidiSysExEvent(kNoMidiId, std::move(payload)));
}

void CMidiSysExEvent::ChangeData(CUndoTransaction& transaction, TBytes payload)
{
    COpMidiSysExChg::Record(transaction, "Change midi event", *this, std::move(payload));
}

TBytes CMidiSysCommon::GetData() const
{
    TBytes data = GetPayload();
    if (m_type != kEmptyPacket)
        data.insert(data.begin(), m_type);
    return data;
}

void CMidiSysCommon::SetData(TByteSpan data)
{
    m_type = data.empty() ? kEmptyPacket : data.front();
    CMidiSysExEvent::SetData(data.subspan(data.empty() ? 0 : 1));
}

CMidiSysCommon* CMidiSysCommon::Insert(CUndoTransaction& transaction, int type, CMidiMeasure& measure, int time,
                                       TBytes payload)
{
    return CreateIn(transaction, measure, time, CMidiSysCommon(kNoMidiId, type, std::move(payload)));
}

} // namespace notavio
