#include "model/midi/event_factory.h"

#include "model/midi/channel_events.h"
#include "model/midi/midi_note.h"
#include "model/midi/sysex_events.h"
#include "model/midi/text_events.h"

namespace notavio {

namespace {

std::unique_ptr<CMidiTrackEvent> CreateMetaEvent(int id, int type)
{
    using namespace midi_meta;
    switch (type) {
    case kSequenceNumber:
    case kChannelPrefix:
    case kPortPrefix: return std::make_unique<CMidiMetaNumber>(id, type);
    case kText:
    case kMarker:
    case kCuePoint:
    case kProgramName:
    case kDeviceName: return std::make_unique<CMidiMetaText>(id, type);
    case kCopyright: return std::make_unique<CMidiCopyrightText>(id);
    case kTrackName: return std::make_unique<CMidiTrackNameText>(id);
    case kInstrumentName: return std::make_unique<CMidiInstrumentNameText>(id);
    case kLyric: return std::make_unique<CMidiLyricText>(id);
    case kEndOfTrack: return std::make_unique<CMidiMetaEOT>(id);
    case kTempo: return std::make_unique<CMidiTempo>(id);
    case kSmpteOffset: return std::make_unique<CMidiMetaSMPTE>(id);
    case kTimeSignature: return std::make_unique<CMidiTimeSignature>(id);
    case kKeySignature: return std::make_unique<CMidiMetaKeySignature>(id);
    default: return std::make_unique<CMidiMetaData>(id, type);
    }
}

} // namespace

std::unique_ptr<CMidiTrackEvent> CreateMidiEvent(int id, MidiStatus status, int subType)
{
    switch (status) {
    case MidiStatus::NoteOn: return std::make_unique<CMidiNote>(id);
    case MidiStatus::KeyPressure: return std::make_unique<CMidiKeyPressure>(id);
    case MidiStatus::ControlChange: return std::make_unique<CMidiControlEvent>(id, subType);
    case MidiStatus::ProgramChange: return std::make_unique<CMidiProgramChange>(id);
    case MidiStatus::ChannelPressure: return std::make_unique<CMidiChannelPressure>(id);
    case MidiStatus::PitchBend: return std::make_unique<CMidiPitchBend>(id);
    case MidiStatus::SysEx: return std::make_unique<CMidiSysExEvent>(id);
    case MidiStatus::SysCommon: return std::make_unique<CMidiSysCommon>(id, subType);
    case MidiStatus::Meta: return CreateMetaEvent(id, subType);
    default: return nullptr;
    }
}

} // namespace notavio
