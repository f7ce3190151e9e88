// System-exclusive messages, and the other system messages that a file carries as escape packets. They are kept and
// written back, but not played.

#pragma once

#include "base/bytes.h"
#include "model/midi/track_event.h"

namespace notavio {

class CMidiSysExEvent : public CMidiTrackEvent {
public:
    explicit CMidiSysExEvent(int id, TBytes payload = {}) : CMidiSysExEvent(id, MidiStatus::SysEx, std::move(payload))
    {
    }

    std::unique_ptr<CMidiTrackEvent> CloneValues() const override { return std::make_unique<CMidiSysExEvent>(*this); }
    int GetSubType() const override { return static_cast<int>(MidiStatus::SysEx); }
    MidiEventRank GetRank() const override { return MidiEventRank::Setup; }
    int GetMessageCount() const override { return 0; }
    TMidiMessage GetMessage(int) const override { return 0; }
    void Write(CMidiByteBuffer& buffer, TimeKind kind) const override;

    // The bytes after the message's status byte, with the closing 0xF7 where there is one.
    TBytes GetPayload() const { return m_payload; }
    void SetPayload(TBytes payload) { m_payload = std::move(payload); }
    // The bytes that follow the length in a file.
    virtual TBytes GetData() const { return m_payload; }
    virtual void SetData(TByteSpan data) { m_payload.assign(data.begin(), data.end()); }

    static CMidiSysExEvent* Insert(CUndoTransaction& transaction, CMidiMeasure& measure, int time, TBytes payload);
    void ChangeData(CUndoTransaction& transaction, TBytes payload);

protected:
    CMidiSysExEvent(int id, MidiStatus status, TBytes payload)
        : CMidiTrackEvent(id, status), m_payload(std::move(payload))
    {
    }

private:
    TBytes m_payload;
};

// The type is the message's own status byte, such as 0xF2 for a song position.
class CMidiSysCommon final : public CMidiSysExEvent {
public:
    static constexpr int kEmptyPacket = -1;

    CMidiSysCommon(int id, int type, TBytes payload = {})
        : CMidiSysExEvent(id, MidiStatus::SysCommon, std::move(payload)), m_type(type)
    {
    }

    std::unique_ptr<CMidiTrackEvent> CloneValues() const override { return std::make_unique<CMidiSysCommon>(*this); }
    int GetSubType() const override { return m_type; }
    TBytes GetData() const override;
    void SetData(TByteSpan data) override;

    static CMidiSysCommon* Insert(CUndoTransaction& transaction, int type, CMidiMeasure& measure, int time,
                                  TBytes payload);

private:
    int m_type;
};

} // namespace notavio
