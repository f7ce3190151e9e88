#include "model/midi/channel_events.h"

#include "model/midi/midi.h"
#include "model/midi/midi_byte_buffer.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_part.h"
#include "model/midi/midi_track.h"
#include "model/operations/midi_event_operations.h"

namespace notavio {

namespace {

constexpr int kSevenBits = 0x7F;
constexpr int kFourteenBits = 0x3FFF;

} // namespace

void CMidiChannelPressure::ReadData(CMidiByteReader& reader)
{
    SetValue(reader.ReadU8());
}

CMidiChannelPressure* CMidiChannelPressure::Insert(CUndoTransaction& transaction, CMidiMeasure& measure,
                                                   CMidiInstrument* instrument, int time, int value)
{
    return CreateIn(transaction, measure, time, CMidiChannelPressure(kNoMidiId, value), instrument);
}

void CMidiChannelPressure::ChangeValue(CUndoTransaction& transaction, int value)
{
    COpMidiChannelPressureChg::Record(transaction, "Change channel pressure", *this, value);
}

void CMidiKeyPressure::ReadData(CMidiByteReader& reader)
{
    SetKey(reader.ReadU8());
    SetValue(reader.ReadU8());
}

void CMidiKeyPressure::Write(CMidiByteBuffer& buffer, TimeKind) const
{
    WriteMessage(buffer, MakeMessage(GetStatusType(), GetSoundingKey(m_key), GetValue()));
}

CMidiKeyPressure* CMidiKeyPressure::Insert(CUndoTransaction& transaction, CMidiMeasure& measure,
                                           CMidiInstrument* instrument, int time, int pressure, int key)
{
    return CreateIn(transaction, measure, time, CMidiKeyPressure(kNoMidiId, pressure, key), instrument);
}

void CMidiKeyPressure::ChangeKey(CUndoTransaction& transaction, int key)
{
    COpMidiKeyPressureChg::Record(transaction, "Change key pressure", *this, key);
}

CMidiControlEvent::CMidiControlEvent(int id, int controller, int value)
    : CMidiEvent(id, MidiStatus::ControlChange), m_controller(controller & kSevenBits)
{
    SetValue(value);
}

MidiEventRank CMidiControlEvent::GetRank() const
{
    using namespace midi_controller;
    if (m_controller == kBankSelect || m_controller == kBankSelect + kLowByteOffset)
        return MidiEventRank::BankSelect;
    return m_controller == kSustainPedal ? MidiEventRank::SustainPedal : MidiEventRank::Ordinary;
}

void CMidiControlEvent::SetController(int controller)
{
    controller &= kSevenBits;
    if (controller == m_controller)
        return;
    const TMidiEventKind formerKind = GetKind();
    m_controller = controller;
    if (CMidiMeasure* measure = GetMeasure())
        measure->OnKindChanged(*this, formerKind);
    SetValue(m_value);
}

void CMidiControlEvent::SetValue(int value)
{
    const int former = std::exchange(m_value, value & (Is14Bit() ? kFourteenBits : kSevenBits));
    if (former != m_value && GetRank() == MidiEventRank::SustainPedal)
        KeepInOrder();
}

void CMidiControlEvent::SetHighByte(int byte)
{
    SetValue((byte & kSevenBits) << 7);
}

void CMidiControlEvent::SetLowByte(int byte)
{
    m_hasLowByte = true;
    SetValue((m_value & ~kSevenBits) | (byte & kSevenBits));
}

int CMidiControlEvent::GetMessageCount() const
{
    return Is14Bit() && (m_hasLowByte || GetLowByte() != 0) ? 2 : 1;
}

TMidiMessage CMidiControlEvent::GetMessage(int index) const
{
    if (index < 0)
        return 0;
    if (index > 1 && Is14Bit())
        return MakeMessage(GetStatusType(), m_controller + midi_controller::kLowByteOffset, GetLowByte());
    return MakeMessage(GetStatusType(), m_controller, GetDataByte());
}

void CMidiControlEvent::ReadData(CMidiByteReader& reader)
{
    SetController(reader.ReadU8());
    const int byte = reader.ReadU8();
    SetValue(Is14Bit() ? byte << 7 : byte);
}

CMidiControlEvent* CMidiControlEvent::Insert(CUndoTransaction& transaction, CMidiMeasure& measure,
                                             CMidiInstrument* instrument, int time, int controller, int value)
{
    return CreateIn(transaction, measure, time, CMidiControlEvent(kNoMidiId, controller, value), instrument);
}

void CMidiControlEvent::ChangeValue(CUndoTransaction& transaction, int controller, int value)
{
    COpMidiControlChg::Record(transaction, "Change controller value", *this, {controller, value});
}

TMidiMessage CMidiPitchBend::GetMessage(int) const
{
    const int unsignedValue = m_value - kMinimum;
    return MakeMessage(GetStatusType(), unsignedValue, unsignedValue >> 7);
}

void CMidiPitchBend::ReadData(CMidiByteReader& reader)
{
    const int low = reader.ReadU8();
    const int high = reader.ReadU8();
    SetValue(low + (high << 7) + kMinimum);
}

CMidiPitchBend* CMidiPitchBend::Insert(CUndoTransaction& transaction, CMidiMeasure& measure,
                                       CMidiInstrument* instrument, int time, int value)
{
    return CreateIn(transaction, measure, time, CMidiPitchBend(kNoMidiId, value), instrument);
}

void CMidiPitchBend::ChangeValue(CUndoTransaction& transaction, int value)
{
    COpMidiPitchBendChg::Record(transaction, "Change pitch bend", *this, value);
}

std::unique_ptr<CMidiTrackEvent> CMidiProgramChange::Clone() const
{
    auto clone = std::make_unique<CMidiProgramChange>(*this);
    clone->m_program = GetProgram();
    clone->m_follows = false;
    clone->StoreInstrument(GetInstrument());
    return clone;
}

std::string CMidiProgramChange::GetName() const
{
    const CMidiInstrument* instrument = GetInstrument();
    if (!instrument || instrument->IsPercussion() || !instrument->GetList())
        return {};
    return GetInstrumentName(GetProgram(), instrument->GetList()->GetNameTableSelector());
}

int CMidiProgramChange::GetProgram() const
{
    if (!m_follows)
        return m_program;
    return GetInstrument() ? GetInstrument()->GetProgram() : 0;
}

void CMidiProgramChange::SetProgram(int program)
{
    m_program = ClampMidiValue(program);
    if (m_follows && GetInstrument())
        GetInstrument()->SetProgram(m_program);
}

bool CMidiProgramChange::IsAutomatic() const
{
    return m_follows && GetTrack() && GetTrack()->KeepsAutoProgramChanges();
}

void CMidiProgramChange::ReadData(CMidiByteReader& reader)
{
    m_program = reader.ReadU8() & kSevenBits;
}

CMidiProgramChange* CMidiProgramChange::Insert(CUndoTransaction& transaction, CMidiMeasure& measure,
                                               CMidiInstrument* instrument, int time, bool follow, int program)
{
    follow = follow && !measure.GetTrack().KeepsAutoProgramChanges();
    return CreateIn(transaction, measure, time, CMidiProgramChange(kNoMidiId, program, follow), instrument);
}

CMidiTrackEvent* CMidiProgramChange::InsertCopy(CUndoTransaction& transaction, CMidiMeasure& measure, int time) const
{
    return Insert(transaction, measure, GetInstrument(), time, !measure.IsLinked(), GetProgram());
}

void CMidiProgramChange::ChangeProgram(CUndoTransaction& transaction, int program)
{
    if (!m_follows)
        COpMidiPChChg::Record(transaction, "Change instrument", *this, program);
    else if (GetInstrument())
        GetInstrument()->ChangeProgram(transaction, ClampMidiValue(program));
}

void CMidiProgramChange::UpdateInstrument(CUndoTransaction& transaction)
{
    if (CMidiTrack* track = GetTrack())
        track->GetPart().RelinkInstruments(transaction);
}

void CMidiProgramChange::MoveTo(CUndoTransaction& transaction, int absTime)
{
    if (!IsAutomatic())
        CMidiEvent::MoveTo(transaction, absTime);
}

void CMidiProgramChange::Delete(CUndoTransaction& transaction)
{
    if (!IsAutomatic())
        CMidiEvent::Delete(transaction);
}

} // namespace notavio
