#include "model/midi/text_events.h"

#include "base/text.h"
#include "model/midi/event_factory.h"
#include "model/midi/midi_byte_buffer.h"
#include "model/midi/midi_instrument.h"
#include "model/midi/midi_track.h"
#include "model/operations/midi_event_operations.h"

namespace notavio {

namespace {

bool IsBlank(char character)
{
    return static_cast<unsigned char>(character) <= ' ';
}

} // namespace

std::string CMidiMetaText::GetDisplayText() const
{
    return DecodeStoredText(GetText());
}

TBytes CMidiMetaText::GetData() const
{
    const std::string text = GetText();
    return {text.begin(), text.end()};
}

bool CMidiMetaText::SetData(TByteSpan data)
{
    SetText(std::string(AsText(data)));
    return true;
}

CMidiMetaText* CMidiMetaText::Insert(CUndoTransaction& transaction, int type, CMidiMeasure& measure, int time,
                                     std::string text)
{
    const auto event = CreateMidiEvent(kNoMidiId, MidiStatus::Meta, type);
    auto* values = dynamic_cast<CMidiMetaText*>(event.get());
    if (!values)
        return nullptr;
    values->SetText(std::move(text));
    return CreateIn(transaction, measure, time, *values);
}

void CMidiMetaText::ChangeText(CUndoTransaction& transaction, std::string text)
{
    COpMidiTextChg::Record(transaction, "Change text", *this, std::move(text));
}

std::string CMidiTrackNameText::GetText() const
{
    const CMidiTrack* track = GetTrack();
    return track && track->IsLinked() ? track->GetName() : CMidiMetaText::GetText();
}

std::string CMidiInstrumentNameText::GetText() const
{
    const std::string ownBytes = CMidiMetaText::GetText();
    const CMidiInstrument* instrument = GetInstrument();
    return instrument && instrument->GetName() != DecodeStoredText(ownBytes) ? instrument->GetName() : ownBytes;
}

void CMidiInstrumentNameText::SetText(std::string text)
{
    if (GetInstrument())
        GetInstrument()->SetName(DecodeStoredText(text));
    CMidiMetaText::SetText(std::move(text));
}

void CMidiInstrumentNameText::Write(CMidiByteBuffer& buffer, TimeKind kind) const
{
    if (GetInstrument()) {
        CMidiMetaNumber(kNoMidiId, midi_meta::kChannelPrefix, GetInstrument()->GetChannel()).Write(buffer, kind);
        buffer.WriteVarLen(0);
    }
    CMidiMetaText::Write(buffer, kind);
}

CMidiInstrumentNameText* CMidiInstrumentNameText::Insert(CUndoTransaction& transaction, CMidiMeasure& measure, int time,
                                                         CMidiInstrument* instrument)
{
    return CreateIn(transaction, measure, time, CMidiInstrumentNameText(kNoMidiId), instrument);
}

char CMidiLyricText::GetHyphen() const
{
    const std::string text = GetText();
    return text.empty() || IsBlank(text.back()) ? ' ' : '-';
}

std::string CMidiLyricText::GetSyllableText() const
{
    std::string text = GetDisplayText();
    if (text.empty())
        return "_";
    if (text.size() > 1 && (IsBlank(text.back()) || text.back() == '-'))
        text.pop_back();
    return text;
}

CMidiLyricText* CMidiLyricText::Insert(CUndoTransaction& transaction, CMidiMeasure& measure, int time, std::string text)
{
    return CreateIn(transaction, measure, time, CMidiLyricText(kNoMidiId, std::move(text)));
}

} // namespace notavio
