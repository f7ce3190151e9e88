#include "model/midi/midi_instrument.h"

#include "base/settings/settings.h"
#include "model/midi/channel_events.h"
#include "model/midi/midi.h"
#include "model/midi/midi_devices.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_track.h"
#include "model/operations/midi_structure_operations.h"

namespace notavio {

namespace {

const CMidiTrackEvent* FindLatestOf(const CMidiInstrument& instrument, const CMidiTrack& track, int time,
                                    TMidiEventKind kind)
{
    const CMidiTrackEvent* event = track.FindEventBefore(time + 1, kind);
    while (event && event->GetInstrument() != &instrument)
        event = track.FindPrevEvent(event, kind);
    return event;
}

CMidiControlEvent* FindControllerAt(const CMidiInstrument& instrument, const CMidiTrack& track, int time,
                                    int controller)
{
    const TMidiEventKind kind = TMidiEventKind::Controller(controller);
    for (CMidiTrackEvent* event = track.FindEventAt(time, kind); event && event->GetAbsTime() == time;
         event = track.FindNextEvent(event, kind)) {
        if (event->GetInstrument() == &instrument)
            return static_cast<CMidiControlEvent*>(event);
    }
    return nullptr;
}

} // namespace

CMidiInstrument::CMidiInstrument(int id, TMidiInstrumentSettings settings) : CMidiObject(id), m_own(std::move(settings))
{
}

std::unique_ptr<CMidiInstrument> CMidiInstrument::Clone() const
{
    const TMidiInstrumentSettings settings{.program = GetProgram(),
                                           .transposition = GetTranspose(),
                                           .port = GetPort(),
                                           .channel = GetChannel(),
                                           .locked = IsLocked(),
                                           .percussion = IsPercussion(),
                                           .name = GetName()};
    auto clone = std::make_unique<CMidiInstrument>(GetId(), settings);
    clone->m_voiceSlot = m_voiceSlot;
    return clone;
}

void CMidiInstrument::CopySettings(const CMidiInstrument& other)
{
    m_own.program = other.m_own.program;
    m_own.transposition = other.m_own.transposition;
    m_own.port = other.m_own.port;
    m_own.channel = other.m_own.channel;
    m_own.locked = other.m_own.locked;
    m_own.percussion = other.m_own.percussion;
}

CMidi* CMidiInstrument::GetMidi() const
{
    return m_list ? &m_list->GetMidi() : nullptr;
}

void CMidiInstrument::CountUsers(int change, bool isNote)
{
    const std::pair before(HasUsers(), HasNotes());
    m_userCount += change;
    if (isNote)
        m_noteCount += change;
    if (before != std::pair(HasUsers(), HasNotes()))
        RequestAllocation();
}

void CMidiInstrument::RequestAllocation()
{
    if (m_list)
        m_list->MarkAllForAllocation();
}

void CMidiInstrument::SetScoreLink(CStaff* staff, int voice)
{
    m_staff = staff;
    m_voiceSlot = staff ? voice : -1;
    if (!staff)
        SetStaffDefaults({});
}

void CMidiInstrument::SetStaffDefaults(TMidiStaffDefaults defaults)
{
    if (defaults.percussion != m_staffDefaults.percussion || defaults.program != m_staffDefaults.program)
        RequestAllocation();
    m_staffDefaults = std::move(defaults);
}

void CMidiInstrument::SetAutoAssign(bool locked)
{
    if (std::exchange(m_own.locked, locked) != locked)
        RequestAllocation();
}

void CMidiInstrument::SetCurrentProgram(std::optional<int> program)
{
    m_currentProgram = program;
    if (IMidiDevices* devices = GetMidiDevices())
        devices->SetChannelProgram(GetCurrentProgram(), *this);
}

void CMidiInstrument::StoreTranspose(int semitones)
{
    // Stored as "the staff's", so that it follows when the staff gets another instrument.
    const bool followsStaff = m_staff && semitones == m_staffDefaults.transposition;
    m_own.transposition = followsStaff ? std::nullopt : std::optional(semitones);
}

void CMidiInstrument::SetTranspose(int semitones)
{
    StoreTranspose(semitones);
    if (IMidiDevices* devices = GetMidiDevices())
        devices->SetChannelTranspose(semitones, *this);
}

bool CMidiInstrument::IsSameOutput(const CMidiInstrument* other) const
{
    return !other || (GetPort() == other->GetPort() && GetChannel() == other->GetChannel());
}

void CMidiInstrument::SetPan(int pan)
{
    m_own.pan = ClampMidiValue(pan);
    m_panChanged = true;
    if (IMidiDevices* devices = GetMidiDevices())
        devices->SetChannelPan(m_own.pan, *this);
}

void CMidiInstrument::SetVolume(int volume)
{
    m_own.volume = ClampMidiValue(volume);
    m_volumeChanged = true;
    if (IMidiDevices* devices = GetMidiDevices())
        devices->SetChannelVolume(m_own.volume, *this);
}

bool CMidiInstrument::IsMuted() const
{
    const CMidiInstrument* solo = m_list ? m_list->GetSoloInstrument() : nullptr;
    return solo ? !IsSameOutput(solo) : m_own.muted;
}

void CMidiInstrument::SetMute(bool muted)
{
    m_own.muted = muted;
    if (!m_list)
        return;
    for (const auto& other : m_list->GetInstruments()) {
        if (IsSameOutput(other.get()))
            other->m_own.muted = muted;
    }
}

bool CMidiInstrument::IsSolo() const
{
    const CMidiInstrument* solo = m_list ? m_list->GetSoloInstrument() : nullptr;
    return solo && IsSameOutput(solo);
}

void CMidiInstrument::SetSolo(bool solo)
{
    if (m_list && (solo || IsSolo()))
        m_list->SetSoloInstrument(solo ? this : nullptr);
}

std::uint32_t CMidiInstrument::GetColor() const
{
    if (!m_staff)
        return GetMidiChannelColor(GetChannel());
    switch (AppSettings().Get(setting::kVoiceColorMode)) {
    case setting::VoiceColors::ByVoice: return AppSettings().Get(setting::kVoiceColors[m_voiceSlot]);
    case setting::VoiceColors::ByPart: return m_staffDefaults.color;
    default: return 0;
    }
}

int CMidiInstrument::ReadController(const CMidiTrack& track, int time, int controller, int fallback) const
{
    const CMidiTrackEvent* event = FindLatestOf(*this, track, time, TMidiEventKind::Controller(controller));
    return event ? static_cast<const CMidiControlEvent*>(event)->GetDataByte() : fallback;
}

void CMidiInstrument::ReadPanFromTrack(const CMidiTrack& track, int time)
{
    SetPan(ReadController(track, time, midi_controller::kPan, TMidiInstrumentSettings::kDefaultPan));
    m_panChanged = false;
}

void CMidiInstrument::ReadVolumeFromTrack(const CMidiTrack& track, int time)
{
    SetVolume(ReadController(track, time, midi_controller::kVolume, TMidiInstrumentSettings::kDefaultVolume));
    m_volumeChanged = false;
}

void CMidiInstrument::ReadProgramFromTrack(const CMidiTrack& track, int time)
{
    const auto* change =
        static_cast<const CMidiProgramChange*>(FindLatestOf(*this, track, time, CMidiProgramChange::kKind));
    m_currentProgram.reset();
    if (change && !change->FollowsInstrument())
        m_currentProgram = change->GetProgram();
}

void CMidiInstrument::ReadFromDevice()
{
    const IMidiDevices* devices = GetMidiDevices();
    if (!devices)
        return;
    const TMidiChannelState state = devices->GetChannelState(GetPort(), GetChannel());
    m_currentProgram = state.program;
    m_own.pan = state.pan;
    m_own.volume = state.volume;
    StoreTranspose(state.transposition);
}

void CMidiInstrument::SendController(int controller, int value) const
{
    if (IMidiDevices* devices = GetMidiDevices())
        devices->SendMessage(MakeMidiMessage(MidiStatus::ControlChange, GetPort(), GetChannel(), controller, value));
}

void CMidiInstrument::SendAllNotesOff() const
{
    SendController(midi_controller::kAllNotesOff, 0);
}

void CMidiInstrument::SendSettings() const
{
    IMidiDevices* devices = GetMidiDevices();
    if (!devices)
        return;
    SendController(midi_controller::kResetAll, 0);
    devices->SendMessage(MakeMidiMessage(MidiStatus::ProgramChange, GetPort(), GetChannel(), GetCurrentProgram()));
    devices->SendTransposition(GetPort(), GetChannel(), GetTranspose());
    SendController(midi_controller::kPan, GetPan());
    SendController(midi_controller::kVolume, GetVolume());
    SendMixerState();
}

void CMidiInstrument::SendMixerState() const
{
    if (IMidiDevices* devices = GetMidiDevices())
        devices->SendMixerState(GetPort(), GetChannel(), {IsMuted(), m_panChanged, m_volumeChanged});
}

void CMidiInstrument::Delete(CUndoTransaction& transaction)
{
    if (m_list)
        RecordMidiChange<COpMidiInstrumentDel>(transaction, "Delete instrument", *this);
}

void CMidiInstrument::ChangeProgram(CUndoTransaction& transaction, int program)
{
    if (m_list && program != GetProgram())
        RecordMidiChange<COpMidiInstrumentChg>(transaction, "Change instrument", *this, program);
}

void CMidiInstrument::ChangeController(CUndoTransaction& transaction, int time, int controller, int value)
{
    const CMidi* midi = GetMidi();
    if (!midi)
        return;
    const CUndoGroup group(transaction, "Change controller value");
    for (CMidiTrack* track : midi->GetAllTracks()) {
        if (track->GetUseCount(this) == 0)
            continue;
        if (CMidiControlEvent* event = FindControllerAt(*this, *track, time, controller))
            event->ChangeValue(transaction, controller, value);
        else if (CMidiMeasure* measure = track->FindMeasureAt(time))
            CMidiControlEvent::Insert(transaction, *measure, this, time - measure->GetStart(), controller, value);
    }
}

CMidiInstrument* InsertMidiInstrument(CUndoTransaction& transaction, CMidi& midi,
                                      const TMidiInstrumentSettings& settings)
{
    const int id = midi.NewId();
    RecordMidiChange<COpMidiInstrumentIns>(transaction, "Insert instrument", midi, id, settings);
    return midi.GetInstrumentList().FindById(id);
}

std::uint32_t GetMidiChannelColor(int channel)
{
    return AppSettings().Get(setting::kChannelColors[channel % kMidiChannelCount]);
}

} // namespace notavio
