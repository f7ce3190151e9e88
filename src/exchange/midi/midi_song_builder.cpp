#include "exchange/midi/midi_song_builder.h"

#include "model/midi/channel_events.h"
#include "model/midi/event_factory.h"
#include "model/midi/midi.h"
#include "model/midi/midi_byte_buffer.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_note.h"
#include "model/midi/midi_part.h"
#include "model/midi/midi_system.h"
#include "model/midi/midi_track.h"
#include "model/midi/sysex_events.h"
#include "model/midi/text_events.h"

namespace notavio {

namespace {

// More than a day of music in common time, or a few hours for the largest orchestra.
constexpr int kMaxBarCount = 50'000;
constexpr int kMaxMeasureCount = 1'000'000;
constexpr int kMaxTiedNoteCount = 500'000;
constexpr int kMaxPartCount = 1000;
// Keeping a measure in order takes time with the square of its events.
constexpr std::size_t kMaxEventsPerMeasure = 30'000;

constexpr int kDefaultReleaseVelocity = 64;
constexpr int kSingleTrackFormat = 0;
constexpr int kSeparateSongsFormat = 2;

// After a time signature in mid-bar has made the bar shorter than what it already holds.
std::vector<CMidiTrackEvent*> ListEventsBeyondEnd(const CMidiSystem& system)
{
    std::vector<CMidiTrackEvent*> events;
    for (int index = 0; index < system.GetMeasureSlotCount(); ++index) {
        for (CMidiTrackEvent* event : system.GetMeasureAt(index)->ListPrimaryEvents()) {
            if (event->GetTime() >= system.GetLength() && !event->Is(CMidiMetaEOT::kKind))
                events.push_back(event);
        }
    }
    return events;
}

} // namespace

CStatus CMidiSongBuilder::CreateTracks(int format, int trackCount, int division)
{
    const bool hasSeparateSongs = format >= kSeparateSongsFormat;
    if (hasSeparateSongs && trackCount > kMaxPartCount)
        return TError{"The MIDI file has too many tracks"};
    m_midi.SetDivision(division);
    m_midi.SetTracksSeparated(format != kSingleTrackFormat);
    for (int index = 0; index < trackCount; ++index) {
        if (index == 0 || hasSeparateSongs) {
            m_tracks.push_back({m_midi.CreatePart(index).GetFirstTrack()});
        } else {
            CMidiPart& part = *m_midi.GetPart(0);
            m_tracks.push_back({&part.InsertEmptyTrack(part.GetTrackCount())});
        }
    }
    return {};
}

CMidiInstrument& CMidiSongBuilder::GetChannelInstrument(int channel)
{
    CMidiInstrument*& instrument = m_channels[channel].instrument;
    if (!instrument) {
        instrument = &m_midi.GetInstrumentList().CreateInstrument(
            {.transposition = 0, .channel = channel, .locked = true, .percussion = channel == kGeneralMidiDrumChannel});
    }
    return *instrument;
}

CMidiInstrument& CMidiSongBuilder::ChooseInstrumentFor(int channel, int program)
{
    const CMidiInstrument& current = GetChannelInstrument(channel);
    if (current.HasProgram() && current.GetProgram() != program)
        m_channels[channel].instrument = nullptr;
    CMidiInstrument& instrument = GetChannelInstrument(channel);
    instrument.SetProgram(program);
    return instrument;
}

CMidiSystem* CMidiSongBuilder::FindSystemAt(const CMidiTrack& track, int time, OnBarline rule)
{
    CMidiPart& part = track.GetPart();
    const int lastTick = rule == OnBarline::NextBar ? time : time - 1;
    while (part.GetSystemCount() == 0 || part.GetEndTime() <= lastTick) {
        m_measureCount += part.GetTrackCount();
        if (part.GetSystemCount() == kMaxBarCount || m_measureCount > kMaxMeasureCount)
            return nullptr;
        part.AppendSystem(true);
    }
    return part.FindSystemAt(time, rule);
}

CStatus CMidiSongBuilder::AddEventAt(CMidiTrack& track, int time, std::unique_ptr<CMidiTrackEvent> event)
{
    if (!FindSystemAt(track, time))
        return TError{kTooLong};
    if (track.PlaceEvent(std::move(event), time)->GetMeasure()->GetEvents().size() > kMaxEventsPerMeasure)
        return TError{"The MIDI file has too many events in one bar"};
    return {};
}

CStatus CMidiSongBuilder::AddChannelEvent(int track, int time, MidiStatus status, int channel, TByteSpan data)
{
    m_tracks[track].channel = channel;
    if (status == MidiStatus::NoteOff)
        return EndLatestNote(channel, data[0], time, data[1]);
    if (status == MidiStatus::NoteOn && data[1] == 0)
        return EndLatestNote(channel, data[0], time, kDefaultReleaseVelocity);

    std::unique_ptr<CMidiTrackEvent> event = CreateMidiEvent(m_midi.NewId(), status);
    CMidiByteReader reader(data);
    static_cast<CMidiEvent&>(*event).ReadData(reader);

    TChannelReadState& state = m_channels[channel];
    int program = GetChannelInstrument(channel).GetProgram();
    if (auto* change = dynamic_cast<CMidiProgramChange*>(event.get())) {
        program = change->GetProgram();
        change->SetFollowInstrument(true);
    } else if (auto* control = dynamic_cast<CMidiControlEvent*>(event.get())) {
        if (MergeLowByte(state, time, *control))
            return {};
        if (control->Is14Bit())
            state.awaitingLowByte[control->GetController()] = control;
    } else if (CMidiNote* note = AsMidiNote(event.get())) {
        state.pendingNotes[note->GetKey()].push_back(note);
    }
    event->SetInstrument(&ChooseInstrumentFor(channel, program));
    return AddEventAt(*m_tracks[track].track, time, std::move(event));
}

bool CMidiSongBuilder::MergeLowByte(TChannelReadState& channel, int time, const CMidiControlEvent& event)
{
    if (event.Is14Bit() || !event.IsPairedController())
        return false;
    CMidiControlEvent*& high = channel.awaitingLowByte[event.GetController() - midi_controller::kLowByteOffset];
    if (!high || high->GetAbsTime() != time)
        return false;
    std::exchange(high, nullptr)->SetLowByte(event.GetValue());
    return true;
}

CStatus CMidiSongBuilder::EndLatestNote(int channel, int key, int time, int releaseVelocity)
{
    std::vector<CMidiNote*>& pending = m_channels[channel].pendingNotes[ClampMidiValue(key)];
    if (pending.empty())
        return {};
    CMidiNote& note = *pending.back();
    pending.pop_back();
    return EndNote(note, time, releaseVelocity);
}

CStatus CMidiSongBuilder::EndNote(CMidiNote& note, int time, int releaseVelocity)
{
    CMidiTrack& track = *note.GetTrack();
    const CMidiSystem* last = FindSystemAt(track, time, OnBarline::PreviousBar);
    if (last)
        m_tiedNoteCount += std::max(last->GetIndex() - note.GetMeasure()->GetSystem().GetIndex(), 0);
    if (!last || m_tiedNoteCount > kMaxTiedNoteCount)
        return TError{kTooLong};
    note.SetReleaseVelocities(releaseVelocity, releaseVelocity, false);
    track.SetNoteLength(note, time - note.GetAbsTime());
    return {};
}

CStatus CMidiSongBuilder::AddSystemEvent(int track, int time, MidiStatus status, TByteSpan data)
{
    std::unique_ptr<CMidiTrackEvent> event = CreateMidiEvent(m_midi.NewId(), status);
    static_cast<CMidiSysExEvent&>(*event).SetData(data);
    return AddEventAt(*m_tracks[track].track, time, std::move(event));
}

CStatus CMidiSongBuilder::AddMetaEvent(int track, int time, int type, TByteSpan data)
{
    TTrackState& state = m_tracks[track];
    if (type == midi_meta::kTimeSignature)
        return AddTimeSignature(*state.track, time, data);

    std::unique_ptr<CMidiTrackEvent> event = CreateMidiEvent(m_midi.NewId(), MidiStatus::Meta, type);
    if (type == midi_meta::kInstrumentName && state.channel && *state.channel < kMidiChannelCount)
        event->SetInstrument(&GetChannelInstrument(*state.channel));
    if (!data.empty() && !static_cast<CMidiMetaEvent&>(*event).SetData(data))
        return TError{};
    if (type == midi_meta::kChannelPrefix)
        state.channel = static_cast<CMidiMetaNumber&>(*event).GetValue();
    return AddEventAt(*state.track, time, std::move(event));
}

CStatus CMidiSongBuilder::AddTimeSignature(CMidiTrack& track, int time, TByteSpan data)
{
    if (data.empty())
        return {};
    const std::optional<TMidiMeter> meter = CMidiTimeSignature::Decode(data);
    if (!meter || meter->GetBarLength(m_midi.GetDivision()) == 0)
        return TError{"Wrong MIDI time signature"};

    // One that comes late in its bar is meant for the next.
    CMidiSystem* system = FindSystemAt(track, time);
    if (system && time - system->GetStart() > system->GetLength() / 2)
        system = FindSystemAt(track, system->GetEndTime());
    if (!system)
        return TError{kTooLong};

    system->AssignTimeSignature(*meter);
    if (!system->GetTimeSignatureEvent())
        system->GetFirstMeasure()->AddEvent(std::make_unique<CMidiTimeSignature>(m_midi.NewId()));
    if (!FindSystemAt(track, time))
        return TError{kTooLong};
    if (time >= system->GetEndTime()) {
        for (CMidiTrackEvent* event : ListEventsBeyondEnd(*system))
            event->GetTrack()->PlaceEvent(*event, event->GetAbsTime());
    }
    return {};
}

CStatus CMidiSongBuilder::EndTrack(int trackIndex, int time)
{
    CMidiTrack& track = *m_tracks[trackIndex].track;
    if (!FindSystemAt(track, time, OnBarline::PreviousBar))
        return TError{kTooLong};

    std::vector<CMidiNote*> sounding;
    const auto isOfTrack = [&track](const CMidiNote* note) { return note->GetTrack() == &track; };
    for (TChannelReadState& channel : m_channels) {
        for (auto& [key, notes] : channel.pendingNotes) {
            std::ranges::copy_if(notes, std::back_inserter(sounding), isOfTrack);
            std::erase_if(notes, isOfTrack);
        }
    }
    for (CMidiNote* note : sounding) {
        if (CStatus status = EndNote(*note, time, note->GetVelocity()); !status)
            return status;
    }
    track.SetEndOfTrack(time);
    // Tempo and time signatures of this track may have gone beyond the end of the conductor's.
    if (CMidiTrack* conductor = track.GetPart().GetFirstTrack(); conductor->GetEndOfTrack())
        conductor->SetEndOfTrack(conductor->GetLastEventTime());
    return {};
}

} // namespace notavio
