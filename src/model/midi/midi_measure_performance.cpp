// How a measure is performed: its note groups and styles, the tidying up after them, and drum patterns.

#include "model/libraries/drum_style.h"
#include "model/midi/channel_events.h"
#include "model/midi/meta_events.h"
#include "model/midi/midi.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_note.h"
#include "model/midi/midi_part.h"
#include "model/midi/midi_system.h"
#include "model/midi/midi_track.h"
#include "model/midi/score_sync.h"
#include "model/symbols/notes/note_chunk.h"

namespace notavio {

namespace {

int GetEnd(const CMidiNote& note)
{
    return note.GetTime() + note.GetDuration();
}

void DeleteGenerated(CMidiNote& note)
{
    CMidiNote* before = note.GetPrevPiece();
    CMidiNote* after = note.GetNextPiece();
    if (before && after)
        before->SetNextPiece(after);
    note.DetachFromMeasure();
}

// A generated note yields to a written one, and a note that a group has lengthened to one that it has not touched.
// Returns the later note, unless that had to go.
CMidiNote* ResolveOverlap(CMidiNote& earlier, CMidiNote& later)
{
    const int lengthAfterEarlier = GetEnd(later) - GetEnd(earlier);
    const bool canStartLater = !later.GetPrevTie() && lengthAfterEarlier > 0;
    const bool earlierIsFirm = !earlier.IsGenerated() && (!earlier.HasGroups() || earlier.GetNextTie());

    if (later.IsGenerated() && !canStartLater) {
        DeleteGenerated(later);
        return nullptr;
    }
    if (later.IsGenerated() || earlierIsFirm) {
        if (canStartLater && (later.IsGenerated() || later.HasGroups()))
            later.SetTimeAndDuration(GetEnd(earlier), lengthAfterEarlier);
        return &later;
    }

    const int room = earlier.IsGenerated() && earlier.GetNextTie() ? 0 : later.GetTime() - earlier.GetTime();
    if (room > 0)
        earlier.SetDuration(room);
    else if (earlier.IsGenerated())
        DeleteGenerated(earlier);
    return &later;
}

void AddDrumBar(CMidiMeasure& measure, const CDrumData& pattern, int barInSystem, CMidiInstrument& drums)
{
    const CMidiSystem& system = measure.GetSystem();
    const int barLength = system.GetBarLength();
    const int beats = system.GetTimeSignature().numerator;
    for (const CDrumEvent& hit : pattern.GetEventsOfBar(system.GetFirstBarNumber() + barInSystem)) {
        const int start = hit.GetTime(barLength, beats);
        if (start >= barLength)
            break;
        const int length = std::min(hit.GetDuration(barLength, beats), barLength - start);
        auto note = std::make_unique<CMidiNote>(measure.GetMidi().NewId(), hit.key, hit.velocity,
                                                barInSystem * barLength + start, length);
        note->SetInstrument(&drums);
        measure.AddEvent(std::move(note));
    }
}

// The measure's own setting of a controller, or else a new one.
std::unique_ptr<CMidiTrackEvent> TakeDrumSetting(CMidiMeasure& measure, int controller, int value,
                                                 CMidiInstrument& drums)
{
    if (CMidiTrackEvent* present = measure.FindNext(nullptr, TMidiEventKind::Controller(controller)))
        return present->DetachFromMeasure();
    auto event = std::make_unique<CMidiControlEvent>(measure.GetMidi().NewId(), controller);
    event->SetHighByte(value);
    event->SetInstrument(&drums);
    return event;
}

} // namespace

void CMidiMeasure::AddNoteGroup(CMidiNoteGroup& group)
{
    if (std::ranges::find(m_groups, &group) != m_groups.end())
        return;
    m_groups.push_back(&group);
    group.m_measures.push_back(this);
}

void CMidiMeasure::RemoveNoteGroup(CMidiNoteGroup& group)
{
    std::erase(m_groups, &group);
    std::erase(group.m_measures, this);
}

void CMidiMeasure::LeaveNoteGroups()
{
    while (!m_groups.empty())
        RemoveNoteGroup(*m_groups.back());
}

void CMidiMeasure::Invalidate(bool askGroups)
{
    m_track.GetPart().GetSyncQueue().Add(*this);
    if (!askGroups)
        return;
    for (CMidiNoteGroup* group : std::vector(m_groups))
        group->InvalidateMeasure(*this);
}

void CMidiMeasure::SyncPending(bool perform)
{
    m_track.SyncPending(perform);
}

void CMidiMeasure::Resynchronise(bool perform)
{
    // What the groups did last time is undone from the score.
    for (CMidiNote* note : ListNotes()) {
        auto* chunk = dynamic_cast<CNoteBaseChunk*>(note->GetScoreTwin());
        if (chunk && !note->IsGenerated())
            SyncNoteToMidi(*chunk, *this, note);
    }
    if (!m_next)
        m_track.PinEndOfTrack();
    if (perform)
        ApplyPerformance();
}

void CMidiMeasure::ApplyPerformance()
{
    const CMidiStylesGroup* styles = m_track.TakesStyles() ? &m_track.GetPart().GetStyles() : nullptr;
    if (styles)
        styles->PreApply(*this);

    std::ranges::stable_sort(
        m_groups, {}, [](const CMidiNoteGroup* group) { return std::pair(group->GetKind(), group->GetStartTime()); });
    for (CMidiNoteGroup* group : std::vector(m_groups))
        group->Apply(*this);

    if (styles)
        styles->PostApply(*this);
    if (!m_groups.empty()) {
        ResolveOverlaps();
        RemoveDuplicateTempos();
    }
}

void CMidiMeasure::ResolveOverlaps()
{
    std::vector<CMidiNote*> notes = ListNotes();
    std::erase_if(notes, [this](const CMidiNote* note) {
        const bool hasVoice = note->GetInstrument() && note->GetInstrument()->GetScoreLink();
        return !hasVoice || (note->GetPrevTie() && note->GetPrevTie()->GetMeasure() == this);
    });

    std::map<std::pair<int, int>, CMidiNote*> latestOfVoiceAndKey;
    for (CMidiNote* note : notes) {
        CMidiNote*& latest = latestOfVoiceAndKey[{note->GetInstrument()->GetVoiceSlot(), note->GetKey()}];
        if (!latest || GetEnd(*latest) <= note->GetTime())
            latest = note;
        else if (CMidiNote* survivor = ResolveOverlap(*latest, *note))
            latest = survivor;
    }
}

void CMidiMeasure::RemoveDuplicateTempos()
{
    CMidiTrackEvent* tempo = FindNext(nullptr, CMidiTempo::kKind);
    while (tempo) {
        CMidiTrackEvent* next = FindNext(tempo, CMidiTempo::kKind);
        if (next && next->GetTime() == tempo->GetTime() && tempo->IsGenerated())
            RemoveEvent(*tempo);
        tempo = next;
    }
}

void CMidiMeasure::FillDrumPattern(const CDrumData* pattern)
{
    CMidiInstrument& drums = GetMidi().GetInstrumentList().GetPercussionInstrument();
    std::vector<std::unique_ptr<CMidiTrackEvent>> settings;
    if (!m_prev) {
        settings.push_back(TakeDrumSetting(*this, midi_controller::kPan, drums.GetPan(), drums));
        settings.push_back(TakeDrumSetting(*this, midi_controller::kVolume, drums.GetVolume(), drums));
    }
    ClearEvents();
    if (!pattern)
        return;

    for (auto& setting : settings)
        AddEvent(std::move(setting));
    const int barLength = std::max(m_system->GetBarLength(), 1);
    for (int bar = 0; bar < GetLength() / barLength; ++bar)
        AddDrumBar(*this, *pattern, bar, drums);
}

} // namespace notavio
