#include "model/midi/midi.h"

#include "model/midi/meta_events.h"
#include "model/midi/midi_hints.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_part.h"
#include "model/midi/midi_system.h"
#include "model/midi/midi_track.h"
#include "model/operations/midi_structure_operations.h"
#include "model/score/score.h"
#include "model/score/score_document.h"

namespace notavio {

namespace {

struct TSnapLength {
    MidiSnap snap;
    NoteValue value;
    bool isTriplet = false;
};

constexpr TSnapLength kSnapLengths[] = {
    {MidiSnap::Whole, NoteValue::Whole},
    {MidiSnap::Half, NoteValue::Half},
    {MidiSnap::Quarter, NoteValue::Quarter},
    {MidiSnap::Eighth, NoteValue::Eighth},
    {MidiSnap::EighthTriplet, NoteValue::Eighth, true},
    {MidiSnap::Sixteenth, NoteValue::Sixteenth},
    {MidiSnap::SixteenthTriplet, NoteValue::Sixteenth, true},
    {MidiSnap::ThirtySecond, NoteValue::ThirtySecond},
    {MidiSnap::ThirtySecondTriplet, NoteValue::ThirtySecond, true},
};

bool IsDevice(int device)
{
    return device >= 0 && device < CMidi::kDeviceCount;
}

void AppendBarsToCover(CUndoTransaction& transaction, CMidiPart& part, int division)
{
    std::int64_t missing = part.GetEndTime();
    for (const auto& system : part.GetSystems())
        missing -= system->GetLengthAtDivision(division);
    while (missing > 0) {
        const CMidiSystem* system = CMidiSystem::InsertUndoable(transaction, part, part.GetSystemCount());
        if (!system)
            return;
        missing -= system->GetLengthAtDivision(division);
    }
}

} // namespace

CMidi::CMidi(CScoreDocument* document) : CMidiRangeSelectionObject(kNoMidiId), m_document(document)
{
    m_leftVolumes.fill(kFullDeviceVolume);
    m_rightVolumes.fill(kFullDeviceVolume);
}

CMidi::~CMidi()
{
    ReleasePlaybackState();
    while (!m_parts.empty())
        m_parts.pop_back();
}

CUndoTransaction* CMidi::GetTransaction() const
{
    return m_document ? &m_document->GetTransaction() : nullptr;
}

CScore* CMidi::GetScore() const
{
    return dynamic_cast<CScore*>(GetScoreTwin());
}

int CMidi::NewId()
{
    return m_document ? static_cast<int>(m_document->NewObjectId()) : ++m_ownIdCounter;
}

void CMidi::SendHint(const CMidiHint& hint) const
{
    if (m_document)
        m_document->UpdateAllViews(hint);
}

void CMidi::Clear()
{
    RemoveAllParts();
    m_instruments.Clear();
    m_division = kDefaultDivision;
    m_tracksSeparated = true;
}

std::vector<CMidiObject*> CMidi::GetChildren() const
{
    const std::vector<CMidiPart*> parts = PointersTo(m_parts);
    return {parts.begin(), parts.end()};
}

CMidiPart* CMidi::GetPart(int index) const
{
    return index >= 0 && index < GetPartCount() ? m_parts[index].get() : nullptr;
}

CMidiPart* CMidi::FindPartById(int id) const
{
    const auto found = std::ranges::find(m_parts, id, &CMidiPart::GetId);
    return found == m_parts.end() ? nullptr : found->get();
}

CMidiPart* CMidi::GetPrevPart(const CMidiPart* part) const
{
    return GetPart((part ? part->GetIndex() : GetPartCount()) - 1);
}

CMidiPart* CMidi::GetNextPart(const CMidiPart* part) const
{
    return GetPart(part ? part->GetIndex() + 1 : 0);
}

CMidiPart& CMidi::InsertPart(int index, std::unique_ptr<CMidiPart> part)
{
    StopBeforeEdit();
    CMidiPart& inserted = **m_parts.insert(m_parts.begin() + std::clamp(index, 0, GetPartCount()), std::move(part));
    RenumberParts();
    SendHint(CMidiPartInsertHint(inserted));
    return inserted;
}

CMidiPart& CMidi::CreatePart(int index)
{
    CMidiPart& part = InsertPart(index, std::make_unique<CMidiPart>(NewId(), *this));
    part.Reset();
    return part;
}

void CMidi::RemovePart(CMidiPart& part)
{
    if (GetPart(part.GetIndex()) != &part)
        return;
    StopBeforeEdit();
    SendHint(CMidiPartRemoveHint(part, false));
    for (const auto& track : part.GetTracks())
        OnTrackRemoved(*track);
    const std::unique_ptr<CMidiPart> removed = std::move(m_parts[part.GetIndex()]);
    m_parts.erase(m_parts.begin() + part.GetIndex());
    RenumberParts();
    SendHint(CMidiPartRemoveHint(part, true));
}

void CMidi::RemoveAllParts()
{
    while (!m_parts.empty())
        RemovePart(*m_parts.back());
    EnsureTempo();
}

void CMidi::RenumberParts()
{
    for (int index = 0; index < GetPartCount(); ++index)
        m_parts[index]->m_index = index;
}

void CMidi::SetDrumTrackPart(CMidiPart* part, const CDrumPatternPlan& plan)
{
    for (const auto& other : m_parts) {
        if (other.get() != part && other->GetDrumTrack())
            other->RemoveTrack(*other->GetDrumTrack());
    }
    if (part)
        part->EnsureDrumTrack(plan);
}

std::vector<CMidiTrack*> CMidi::GetAllTracks() const
{
    std::vector<CMidiTrack*> tracks;
    for (const auto& part : m_parts) {
        for (const auto& track : part->GetTracks())
            tracks.push_back(track.get());
    }
    return tracks;
}

CMidiTrack* CMidi::GetFirstTrack() const
{
    return m_parts.empty() ? nullptr : m_parts.front()->GetFirstTrack();
}

CMidiTrack* CMidi::GetNextTrack(const CMidiTrack* track) const
{
    if (!track)
        return GetFirstTrack();
    const CMidiPart* part = &track->GetPart();
    CMidiTrack* next = part->GetTrack(track->GetIndex() + 1);
    while (!next && (part = GetNextPart(part)))
        next = part->GetFirstTrack();
    return next;
}

CMidiTrack* CMidi::GetPrevTrack(const CMidiTrack* track) const
{
    const CMidiPart* part = track ? &track->GetPart() : nullptr;
    CMidiTrack* previous = part ? part->GetTrack(track->GetIndex() - 1) : nullptr;
    while (!previous && (part = GetPrevPart(part)))
        previous = part->GetTrack(part->GetTrackCount() - 1);
    return previous;
}

void CMidi::DistributeFirstTracks(bool byChannel)
{
    if (std::exchange(m_tracksSeparated, true))
        return;
    for (const auto& part : m_parts)
        part->DistributeFirstTrack(byChannel);
}

void CMidi::SetDivision(int division)
{
    m_division = std::clamp(division, 1, kMaxDivision);
    for (const auto& part : m_parts) {
        if (CMidiSystem* first = part->GetFirstSystem())
            first->RecomputeStarts();
    }
}

void CMidi::ChangeDivision(int division)
{
    const int former = m_division;
    SetDivision(division);
    for (const auto& part : m_parts)
        part->RescaleDivision(former);
}

void CMidi::ChangeDivisionUndoable(CUndoTransaction& transaction, int division)
{
    division = std::clamp(division, 1, kMaxDivision);
    if (division == m_division)
        return;
    const CUndoGroup group(transaction, kUntitledEdit);
    for (const auto& part : m_parts) {
        if (!part->IsLinked())
            AppendBarsToCover(transaction, *part, division);
    }
    transaction.DoOperation(std::make_unique<COpMidiDivisionChg>(*this, division));
}

int CMidi::GetNoteValueTicks(NoteValue value) const
{
    return m_division * 8 >> (DurationCode(value) - DurationCode(NoteValue::DoubleWhole));
}

int CMidi::GetEndTime() const
{
    int end = 0;
    for (const auto& part : m_parts)
        end = std::max(end, part->GetEndTime());
    return end;
}

int CMidi::GetMeasureCount() const
{
    const TMidiPosition end = TimeToPosition(GetEndTime());
    return end.bar + (end.beat > 0 || end.tick > 0);
}

TMidiPosition CMidi::TimeToPosition(int time) const
{
    return m_parts.empty() ? TMidiPosition{} : m_parts.front()->TimeToPosition(time);
}

int CMidi::PositionToTime(const TMidiPosition& position) const
{
    return m_parts.empty() ? 0 : m_parts.front()->PositionToTime(position);
}

std::string CMidi::FormatTime(int time) const
{
    return m_parts.empty() ? "" : m_parts.front()->FormatTime(time);
}

std::optional<int> CMidi::ParseTime(std::string_view text) const
{
    return m_parts.empty() ? 0 : m_parts.front()->ParseTime(text);
}

CMidiTempo& CMidi::EnsureTempo()
{
    const CScore* score = GetScore();
    if (!m_defaultTempo) {
        m_tempoOutsideTracks = std::make_unique<CMidiTempo>(NewId());
        m_defaultTempo = m_tempoOutsideTracks.get();
        if (score)
            m_defaultTempo->SetBpm(score->GetDefaultQuarterTempo());
    }

    CMidiMeasure* first = score && GetFirstTrack() ? GetFirstTrack()->GetFirstMeasure() : nullptr;
    if (CMidiTempo* tempo = m_defaultTempo; first) {
        tempo->SetTimes(0, 0);
        if (m_tempoOutsideTracks)
            first->AddEvent(std::move(m_tempoOutsideTracks));
        else
            tempo->AttachToMeasure(*first);
        m_defaultTempo = tempo;
        first->Reposition(*tempo, 0); // A tempo mark on the first beat has the last word.
    }
    return *m_defaultTempo;
}

CMidiTempo* CMidi::FindTempoAt(int time) const
{
    const CMidiTrack* conductor = GetFirstTrack();
    return conductor ? static_cast<CMidiTempo*>(conductor->FindEventBefore(time, CMidiTempo::kKind)) : nullptr;
}

int CMidi::TicksToMilliseconds(int ticks) const
{
    const std::int64_t tempo = m_defaultTempo ? m_defaultTempo->GetTempo() : CMidiTempo::kDefaultTempo;
    return static_cast<int>(ticks * tempo / m_division / 1000);
}

CMidiInstrument& CMidi::CreateInstrument(int channel)
{
    const TMidiPort port = GetSelectedMidiPorts().front();
    return m_instruments.CreateInstrument({.program = 0,
                                           .transposition = 0,
                                           .port = port.number,
                                           .channel = channel,
                                           .locked = true,
                                           .percussion = port.IsDrumChannel(channel)});
}

void CMidi::SetAutoAssignChannels(bool locked)
{
    m_channelsLocked = locked;
    if (!locked)
        return;
    UpdateInstrumentAllocation();
    for (const auto& instrument : m_instruments.GetInstruments()) {
        if (instrument->HasUsers())
            instrument->SetAutoAssign(true);
    }
}

int CMidi::GetSnapGrid() const
{
    for (const TSnapLength& length : kSnapLengths) {
        const int ticks = GetNoteValueTicks(length.value);
        if (length.snap == m_snap)
            return std::max(length.isTriplet ? ticks * 2 / 3 : ticks, 1);
    }
    return 1;
}

int CMidi::GetPlayRangeStart() const
{
    if (m_playRange.wholeSong || m_parts.empty())
        return 0;
    const int count = GetMeasureCount();
    const int bar = std::min(m_playRange.firstBar, m_playRange.lastBar);
    return count < 1 ? -1 : PositionToTime({std::clamp(bar, 0, count - 1)});
}

int CMidi::GetPlayRangeEnd() const
{
    if (m_playRange.wholeSong)
        return GetEndTime() + 1;
    const int count = GetMeasureCount();
    const int bar = std::max(m_playRange.firstBar, m_playRange.lastBar);
    return count < 1 ? -1 : PositionToTime({std::clamp(bar, 0, count - 1) + 1});
}

void CMidi::SetPlaybackTranspose(int semitones)
{
    m_playbackTranspose = std::clamp(semitones, -kMaxPlaybackTranspose, kMaxPlaybackTranspose);
}

int CMidi::GetDeviceVolumeLeft(int device) const
{
    return IsDevice(device) ? m_leftVolumes[device] : 0;
}

int CMidi::GetDeviceVolumeRight(int device) const
{
    return IsDevice(device) ? m_rightVolumes[device] : 0;
}

void CMidi::SetDeviceVolumeLeft(int volume, int device)
{
    if (IsDevice(device))
        m_leftVolumes[device] = std::clamp(volume, 0, kFullDeviceVolume);
}

void CMidi::SetDeviceVolumeRight(int volume, int device)
{
    if (IsDevice(device))
        m_rightVolumes[device] = std::clamp(volume, 0, kFullDeviceVolume);
}

void CMidi::Pause()
{
    if (IsPlaying())
        m_player->Pause();
}

void CMidi::Stop()
{
    Pause();
    if (m_player)
        m_player->Rewind();
}

void CMidi::StopBeforeEdit()
{
    if (IsPlaying() && !IsRecording())
        Stop();
}

void CMidi::SyncPending(bool perform)
{
    for (const auto& part : m_parts)
        part->SyncPending(perform);
    UpdateInstrumentAllocation();
}

void CMidi::AddStyle(const std::shared_ptr<CMidiStyle>& style)
{
    m_styles.AddStyle(style);
    for (const auto& part : m_parts)
        part->AddStyle(style);
}

void CMidi::RemoveStyle(MidiGroupKind kind)
{
    m_styles.RemoveStyle(kind);
    for (const auto& part : m_parts)
        part->RemoveStyle(kind);
}

void CMidi::ReapplyStyles()
{
    for (const auto& part : m_parts)
        part->ReapplyStyles();
}

void CMidi::OnEventRemoved(CMidiTrackEvent& event)
{
    if (m_player)
        m_player->OnEventRemoved(event);
    if (&event == m_defaultTempo)
        m_defaultTempo = nullptr;
}

void CMidi::OnTrackRemoved(CMidiTrack& track)
{
    if (m_player)
        m_player->OnTrackRemoved(track);
    if (m_defaultTempo && m_defaultTempo->GetTrack() == &track)
        m_defaultTempo = nullptr;
}

} // namespace notavio
