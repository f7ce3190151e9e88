// MIDI events that have no notation: controllers, program changes, pitch bends, pressure, meta events and
// system-exclusive messages. They stand in measures so that they are moved, copied, saved and undone with the music,
// but they are not drawn; the MIDI views show them.

#pragma once

#include "model/symbols/measure_chunk.h"
#include "model/symbols/midi_change_interfaces.h"

#include <string_view>

namespace notavio {

// Each class below says what data1 and data2 are to it.
struct TMidiEventRecord {
    int time = 0;           // In ticks from the start of the measure.
    int channel = kNoVoice; // Which of the staff's voices, and so which instrument, the event goes to.
    int number = 0;         // The type of a meta or system-exclusive event.
    int data1 = 0;
    int data2 = 0;
    std::vector<std::uint8_t> bytes{};

    bool operator==(const TMidiEventRecord&) const = default;
};

class CMidiChunk : public CMeasureChunk {
public:
    // Any symbol of this family, by its tag, at the x of the event's time. Null for other tags.
    static CMidiChunk* Create(CUndoTransaction& transaction, CMeasure& measure, KindTag tag, TMidiEventRecord event);

    const TMidiEventRecord& GetEvent() const { return m_event; }
    void SetEvent(const TMidiEventRecord& event);
    // A new time also moves the symbol.
    void ChangeEvent(CUndoTransaction& transaction, const TMidiEventRecord& event);
    void MoveToMidiPosition(CUndoTransaction& transaction, CSystem& bar, int time);

    int GetSubType() const override { return m_event.number; }
    int GetTimePosition() const override { return m_event.time; }
    int GetVoice() const override { return m_event.channel; }
    void SetVoice(CUndoTransaction& transaction, int voice) override;
    CMeasureChunk* PasteTo(CMeasure& target, const TPasteContext& context, int xOffset) const override;

    void CreateGraphicItems(CGraphicItemPool& /*pool*/, const TItemPlacement& /*at*/) final {}
    void Draw(CScoreDrawContext&, const CGraphicItem&, unsigned /*flags*/, bool /*all*/) const final {}
    Tool GetToolId() const final { return Tool::None; }

    void Read(CENFReadStream& stream) final;
    void WriteBody(CENFWriteStream& stream) const final;

protected:
    CMidiChunk(ObjectId id, KindTag tag, int number = 0);

    template <class T>
    void ChangeField(CUndoTransaction& transaction, T TMidiEventRecord::*field, T value)
    {
        TMidiEventRecord event = m_event;
        event.*field = std::move(value);
        ChangeEvent(transaction, event);
    }

private:
    TMidiEventRecord m_event;
};

// data2 is the pressure.
class CChanPressureChunk : public CMidiChunk {
public:
    explicit CChanPressureChunk(ObjectId id, KindTag tag = tag::kChannelPressure) : CMidiChunk(id, tag) {}
    static CChanPressureChunk* Create(CUndoTransaction& transaction, CMeasure& measure, int time, int channel,
                                      int pressure);

    int GetValue() const { return GetEvent().data2; }
    void SetValue(CUndoTransaction& transaction, int pressure);
};

// data1 is the key, data2 the pressure.
class CKeyPressureChunk final : public CChanPressureChunk {
public:
    explicit CKeyPressureChunk(ObjectId id) : CChanPressureChunk(id, tag::kKeyPressure) {}
    static CKeyPressureChunk* Create(CUndoTransaction& transaction, CMeasure& measure, int time, int channel, int key,
                                     int pressure);

    int GetKey() const { return GetEvent().data1; }
    void SetKey(CUndoTransaction& transaction, int key);
};

// data1 is the controller, data2 its value.
class CControlEvChunk final : public CMidiChunk, public IControlChange {
public:
    explicit CControlEvChunk(ObjectId id) : CMidiChunk(id, tag::kControlChange) {}
    static CControlEvChunk* Create(CUndoTransaction& transaction, CMeasure& measure, int time, int channel,
                                   int controller, int value);

    int GetEventCount() const override { return 1; }
    int GetEventStep(int /*index*/) const override { return GetEvent().channel; }
    int GetController(int /*index*/) const override { return GetEvent().data1; }
    int GetValue(int /*index*/) const override { return GetEvent().data2; }
    void SetValue(CUndoTransaction& transaction, int index, int value) override;
    int GetEventTime(int /*index*/) const override { return GetEvent().time; }
    void SyncToMidi(CUndoTransaction& transaction, CSystem& bar, int time) override;
};

// data1 is the program.
class CProgramChangeChunk final : public CMidiChunk {
public:
    explicit CProgramChangeChunk(ObjectId id) : CMidiChunk(id, tag::kProgramChange) {}
    static CProgramChangeChunk* Create(CUndoTransaction& transaction, CMeasure& measure, int time, int channel,
                                       int program);

    int GetValue() const { return GetEvent().data1; }
    void SetValue(CUndoTransaction& transaction, int program);
};

// data1 is the bend.
class CPitchBendChunk final : public CMidiChunk {
public:
    explicit CPitchBendChunk(ObjectId id) : CMidiChunk(id, tag::kPitchBend) {}
    static CPitchBendChunk* Create(CUndoTransaction& transaction, CMeasure& measure, int time, int channel, int bend);

    int GetValue() const { return GetEvent().data1; }
    void SetValue(CUndoTransaction& transaction, int bend);
};

class CMetaEvChunk final : public CMidiChunk {
public:
    explicit CMetaEvChunk(ObjectId id, int metaType = 0) : CMidiChunk(id, tag::kMetaEvent, metaType) {}
    static CMetaEvChunk* Create(CUndoTransaction& transaction, CMeasure& measure, int time, int metaType,
                                std::vector<std::uint8_t> bytes);
    static CMetaEvChunk* CreateText(CUndoTransaction& transaction, CMeasure& measure, int time, int metaType,
                                    std::string_view text);

    void ChangeData(CUndoTransaction& transaction, std::vector<std::uint8_t> bytes);
    // The bytes as the text of a text event.
    std::string GetText() const override;
    void SetText(const std::string& text) override;
    void ChangeText(CUndoTransaction& transaction, std::string_view text);
    // A track name is never pasted.
    CMeasureChunk* PasteTo(CMeasure& target, const TPasteContext& context, int xOffset) const override;
};

class CSysExEvChunk final : public CMidiChunk {
public:
    explicit CSysExEvChunk(ObjectId id, int subType = 0) : CMidiChunk(id, tag::kSysEx, subType) {}
    static CSysExEvChunk* Create(CUndoTransaction& transaction, CMeasure& measure, int time, int subType,
                                 std::vector<std::uint8_t> bytes);

    void ChangeData(CUndoTransaction& transaction, std::vector<std::uint8_t> bytes);
};

} // namespace notavio
