#include "model/midi/midi_part.h"

#include "base/text.h"
#include "model/libraries/drum_pattern_plan.h"
#include "model/midi/midi.h"
#include "model/midi/midi_hints.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_system.h"
#include "model/midi/midi_track.h"
#include "model/operations/undo_transaction.h"
#include "model/score/part.h"

namespace notavio {

CMidiPart::CMidiPart(int id, CMidi& midi) : CMidiRangeSelectionObject(id), m_midi(midi), m_styles(midi.GetStyles()) {}

CMidiPart::~CMidiPart()
{
    m_syncQueue.Clear();
    while (!m_tracks.empty())
        m_tracks.pop_back();
}

void CMidiPart::Reset()
{
    m_syncQueue.Clear();
    while (!m_tracks.empty())
        RemoveTrack(*m_tracks.back());
    while (!m_systems.empty())
        RemoveSystem(*m_systems.back());
    AppendTrack(std::make_unique<CMidiTrack>(m_midi.NewId(), *this, true));
}

CPart* CMidiPart::GetScorePart() const
{
    return dynamic_cast<CPart*>(GetScoreTwin());
}

std::string CMidiPart::GetName() const
{
    const CPart* scorePart = GetScorePart();
    return scorePart ? scorePart->GetName() : m_name;
}

std::string CMidiPart::GetTitle(bool isShort) const
{
    const std::string number = isShort ? Format("%d", m_index + 1) : Format("Score Part %2d", m_index + 1);
    const std::string name = GetName();
    return name.empty() ? number : number + ": " + name;
}

bool CMidiPart::HasSelection() const
{
    return IsSelected() || std::ranges::any_of(m_tracks, &CMidiTrack::HasSelection);
}

std::vector<CMidiObject*> CMidiPart::GetChildren() const
{
    const std::vector<CMidiTrack*> tracks = PointersTo(m_tracks);
    return {tracks.begin(), tracks.end()};
}

int CMidiPart::GetTrackCount(bool excludeConductor) const
{
    return std::max(static_cast<int>(m_tracks.size()) - excludeConductor, 0);
}

CMidiTrack* CMidiPart::GetTrack(int index) const
{
    return index >= 0 && index < GetTrackCount() ? m_tracks[index].get() : nullptr;
}

CMidiTrack* CMidiPart::FindTrackById(int id) const
{
    const auto found = std::ranges::find(m_tracks, id, &CMidiTrack::GetId);
    return found == m_tracks.end() ? nullptr : found->get();
}

CMidiTrack& CMidiPart::InsertTrack(int index, std::unique_ptr<CMidiTrack> track)
{
    m_midi.StopBeforeEdit();
    index = std::clamp(index, 0, GetTrackCount());
    CMidiTrack& inserted = **m_tracks.insert(m_tracks.begin() + index, std::move(track));
    RenumberTracks(index);
    for (const auto& system : m_systems)
        system->m_measures.insert(system->m_measures.begin() + index, nullptr);
    if (IMidiTransport* player = m_midi.GetPlaybackState())
        player->OnTrackInserted(inserted);
    m_midi.SendHint(CMidiTrackInsertHint(inserted));
    return inserted;
}

CMidiTrack& CMidiPart::AppendTrack(std::unique_ptr<CMidiTrack> track)
{
    return InsertTrack(GetTrackCount(), std::move(track));
}

CMidiTrack& CMidiPart::InsertEmptyTrack(int index)
{
    CMidiTrack& track = InsertTrack(index, std::make_unique<CMidiTrack>(m_midi.NewId(), *this));
    for (const auto& system : m_systems)
        track.InsertMeasure(*system, m_midi.NewId());
    return track;
}

void CMidiPart::RemoveTrack(CMidiTrack& track)
{
    const int index = track.GetIndex();
    if (GetTrack(index) != &track)
        return;
    m_midi.StopBeforeEdit();
    m_midi.SendHint(CMidiTrackRemoveHint(track, false));
    m_midi.OnTrackRemoved(track);
    if (m_drumTrack == &track)
        m_drumTrack = nullptr;

    track.DeleteAllMeasures();
    const std::unique_ptr<CMidiTrack> removed = std::move(m_tracks[index]);
    m_tracks.erase(m_tracks.begin() + index);
    RenumberTracks(index);
    for (const auto& system : m_systems)
        system->m_measures.erase(system->m_measures.begin() + index);
    m_midi.SendHint(CMidiTrackRemoveHint(track, true));
}

void CMidiPart::RenumberTracks(int first)
{
    for (int index = first; index < GetTrackCount(); ++index)
        m_tracks[index]->m_index = index;
}

bool CMidiPart::CanDeleteTrack(const CMidiTrack& track) const
{
    if (track.IsConductor() || &track == m_drumTrack)
        return false;
    return !track.IsLinked() || std::ranges::count_if(m_tracks, &CMidiTrack::IsLinked) > 1;
}

CMidiSystem* CMidiPart::GetSystemByIndex(int index) const
{
    return index >= 0 && index < GetSystemCount() ? m_systems[index].get() : nullptr;
}

CMidiSystem* CMidiPart::FindSystemById(int id) const
{
    const auto found = m_systemsById.find(id);
    return found == m_systemsById.end() ? nullptr : found->second;
}

CMidiSystem& CMidiPart::InsertSystem(int id, int index, bool allTracks)
{
    m_midi.StopBeforeEdit();
    index = std::clamp(index, 0, GetSystemCount());
    CMidiSystem& system = **m_systems.insert(m_systems.begin() + index, std::make_unique<CMidiSystem>(id, *this));
    m_systemsById[id] = &system;
    OnSystemsChanged(index);
    if (const CMidiSystem* previous = system.GetPrev())
        system.m_meter = previous->m_meter;

    for (const auto& track : m_tracks) {
        if (allTracks || (IsLinked() && !track->IsLinked()))
            track->InsertMeasure(system, m_midi.NewId());
    }
    return system;
}

CMidiSystem& CMidiPart::AppendSystem(bool allTracks)
{
    return InsertSystem(m_midi.NewId(), GetSystemCount(), allTracks);
}

void CMidiPart::RemoveSystem(CMidiSystem& system)
{
    const int index = system.GetIndex();
    if (GetSystemByIndex(index) != &system)
        return;
    m_midi.StopBeforeEdit();
    for (const auto& track : m_tracks) {
        if (CMidiMeasure* measure = system.GetMeasure(*track))
            track->RemoveMeasure(*measure);
    }
    m_systemsById.erase(system.GetId());
    m_systems.erase(m_systems.begin() + index);
    OnSystemsChanged(index);
    if (CMidiSystem* next = GetSystemByIndex(index); next && IsLinked())
        next->UpdateTimeSignatureEvent();
}

void CMidiPart::OnSystemsChanged(int first)
{
    for (int index = first; index < GetSystemCount(); ++index)
        m_systems[index]->m_index = index;
    InvalidateStarts(first);
}

bool CMidiPart::Covers(int time, OnBarline rule) const
{
    const int end = GetEndTime();
    return !m_systems.empty() && (time < end || (time == end && rule == OnBarline::PreviousBar) || end >= kMaxMidiTime);
}

CMidiSystem& CMidiPart::EnsureSystemAtRaw(int time, OnBarline rule)
{
    while (!Covers(time, rule))
        AppendSystem(true);
    return *FindSystemAt(time, rule);
}

CMidiSystem* CMidiPart::EnsureSystemAt(CUndoTransaction& transaction, int time, OnBarline rule)
{
    if (!Covers(time, rule)) {
        const CUndoGroup group(transaction, "Add midi system");
        while (!Covers(time, rule)) {
            if (!CMidiSystem::InsertUndoable(transaction, *this, GetSystemCount()))
                return nullptr;
        }
    }
    return FindSystemAt(time, rule);
}

void CMidiPart::RescaleDivision(int formerDivision)
{
    for (const auto& track : m_tracks)
        track->RescaleDivision(formerDivision);
    SyncPending(true);
}

void CMidiPart::EnsureDrumTrack(const CDrumPatternPlan& plan)
{
    if (!m_drumTrack) {
        m_drumTrack = &InsertEmptyTrack(GetTrackCount());
        m_drumTrack->SetNameRaw("Automatic drum track");
    }
    m_drumPlan = std::make_unique<CDrumPatternPlan>(plan);
    m_validDrumBarCount = 0;
    RefillDrumTrack();
}

void CMidiPart::RefillDrumTrack()
{
    for (; m_drumTrack && m_validDrumBarCount < GetSystemCount(); ++m_validDrumBarCount) {
        if (CMidiMeasure* measure = m_systems[m_validDrumBarCount]->GetMeasure(*m_drumTrack))
            measure->FillDrumPattern(m_drumPlan->FindMeasure(m_validDrumBarCount));
    }
}

void CMidiPart::SyncPending(bool perform)
{
    RefillDrumTrack();
    m_syncQueue.Flush(perform);
}

void CMidiPart::AddStyle(const std::shared_ptr<CMidiStyle>& style)
{
    m_styles.AddStyle(style);
    ReapplyStyles();
}

void CMidiPart::RemoveStyle(MidiGroupKind kind)
{
    m_styles.RemoveStyle(kind);
    ReapplyStyles();
}

void CMidiPart::ReapplyStyles()
{
    for (const auto& track : m_tracks) {
        if (track->TakesStyles())
            track->InvalidateMeasures();
    }
    SyncPending(true);
}

} // namespace notavio
