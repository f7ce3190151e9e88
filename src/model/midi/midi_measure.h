// The events of one track in one bar, with times counted from the bar's start. The list is always in the order of
// MidiEventPrecedes; events that this leaves equal keep the order in which they came.

#pragma once

#include "model/midi/track_event.h"

#include <array>
#include <optional>

namespace notavio {

class CDrumData;
class CMeasure;
class CMidiMetaKeySignature;
class CMidiNote;
class CMidiSystem;
struct TMidiLyric;

// The keys that a stretch of music uses, for choosing its clef.
struct TMidiKeyTally {
    std::int64_t sum = 0;
    int count = 0;
    std::array<bool, kMidiKeyCount> isUsed{};
};

class CMidiMeasure final : public CMidiRangeSelectionObject {
public:
    CMidiMeasure(int id, CMidiTrack& track, CMidiSystem& system);
    ~CMidiMeasure() override;

    CMidiTrack& GetTrack() const { return m_track; }
    CMidiSystem& GetSystem() const { return *m_system; }
    CMidi& GetMidi() const;
    CMeasure* GetScoreMeasure() const;
    CMidiMeasure* GetPrev() const { return m_prev; }
    CMidiMeasure* GetNext() const { return m_next; }

    int GetStart() const;
    int GetLength() const;
    int GetBeatLength() const;
    int ScoreDurationToTicks(int scoreTicks) const;
    const TMidiMeter& GetTimeSignature() const;

    // A measure with a repeat sign plays the nearest earlier one that has none.
    bool RepeatsPrevious() const { return m_repeatsPrevious; }
    void SetRepeatsPrevious(bool repeats) { m_repeatsPrevious = repeats; }
    const CMidiMeasure& GetPlayedMeasure() const;

    const std::vector<std::unique_ptr<CMidiTrackEvent>>& GetEvents() const { return m_events; }
    // A copy to loop over while events change. It leaves out those that come and go by themselves: the note-offs and
    // the automatic program changes.
    std::vector<CMidiTrackEvent*> ListPrimaryEvents() const;
    std::vector<CMidiNote*> ListNotes() const;
    std::vector<CMidiTrackEvent*> ListByOriginalTime() const;
    int IndexOf(const CMidiTrackEvent& event) const;

    // The conductor's measure for tempo and time signature, otherwise this one. New events go there.
    CMidiMeasure& GetHomeOf(const CMidiTrackEvent& event);
    template <class Event>
    Event& AddEvent(std::unique_ptr<Event> event)
    {
        Event& added = *event;
        GetHomeOf(added).Admit(std::move(event));
        return added;
    }
    // Dropping the result deletes the event.
    std::unique_ptr<CMidiTrackEvent> RemoveEvent(CMidiTrackEvent& event);
    // Restores the order, and among its equals puts the event as near to the index as it can.
    void Reposition(const CMidiTrackEvent& event, std::optional<int> index = {});
    // Spares what belongs to the track: its end and its automatic program changes.
    void ClearEvents();
    void UnlinkEvents();

    CMidiTrackEvent* FindEventById(int id) const;
    CMidiNote* FindNote(int time, int key) const;
    CMidiTrackEvent* GetLastEventBefore(int time, TimeKind kind = TimeKind::Performed) const;
    CMidiTrackEvent* GetFirstEventFrom(int time, TimeKind kind = TimeKind::Performed) const;
    CMidiTrackEvent* FindLastBefore(int time, TMidiEventKind kind) const;
    CMidiTrackEvent* FindFirstFrom(int time, TMidiEventKind kind) const;
    // Null stands before the first event and after the last.
    CMidiTrackEvent* GetNextEvent(const CMidiTrackEvent* event) const { return FindNext(event, {}); }
    CMidiTrackEvent* GetPrevEvent(const CMidiTrackEvent* event) const { return FindPrev(event, {}); }
    CMidiTrackEvent* FindNext(const CMidiTrackEvent* event, std::optional<TMidiEventKind> kind) const;
    CMidiTrackEvent* FindPrev(const CMidiTrackEvent* event, std::optional<TMidiEventKind> kind) const;

    bool HasSelection() const;
    bool HasMarkedEvent() const;
    TMidiKeyRange GetKeyRange() const;
    void CollectNoteKeys(TMidiKeyTally& tally) const;
    // One bit for each voice that has notes.
    unsigned CollectVoices() const;
    // For each place that has lyrics, its syllable of every verse.
    std::vector<std::vector<TMidiLyric>> GetLyrics() const;

    // The one in force in the track, or failing that, if asked, in the conductor track.
    CMidiMetaKeySignature* GetKeySignature(bool orConductors) const;
    void SetKeySignature(const TMidiKeySignature& key);
    void RemoveKeySignature();

    static CMidiMeasure* InsertUndoable(CUndoTransaction& transaction, CMidiTrack& track, CMidiSystem& system);
    CMidiMetaKeySignature* ChangeKeySignature(CUndoTransaction& transaction, const TMidiKeySignature& key);
    void Transpose(CUndoTransaction& transaction, int semitones, bool selectedOnly);
    void DeleteEvents(CUndoTransaction& transaction);
    void Delete(CUndoTransaction& transaction);

    // Both sides of the membership are kept up.
    const std::vector<CMidiNoteGroup*>& GetNoteGroups() const { return m_groups; }
    void AddNoteGroup(CMidiNoteGroup& group);
    void RemoveNoteGroup(CMidiNoteGroup& group);
    void LeaveNoteGroups();
    // The groups of the signs in this measure's part of the score, which go when its events are cleared.
    void KeepNoteGroup(std::unique_ptr<CMidiNoteGroup> group) { m_ownGroups.push_back(std::move(group)); }

    // Queues the measure, and if asked lets its groups queue the other measures that depend on it.
    void Invalidate(bool askGroups);
    void SyncPending(bool perform);
    void Resynchronise(bool perform);
    void ApplyPerformance();
    // Where rendering has made two notes of one voice and key overlap, one of them gives way.
    void ResolveOverlaps();
    void RemoveDuplicateTempos();
    // Null leaves the measure empty.
    void FillDrumPattern(const CDrumData* pattern);

private:
    friend class CMidiControlEvent;
    friend class CMidiSyncQueue;
    friend class CMidiTrack;
    friend class CMidiTrackEvent;

    std::vector<CMidiObject*> GetChildren() const override;
    int GetSelectableLength() const override { return GetLength(); }
    void SelectChildrenInRange(unsigned voiceMask) override;

    void Admit(std::unique_ptr<CMidiTrackEvent> event);
    bool AdoptEvent(CMidiTrackEvent& event);
    void OnKindChanged(const CMidiTrackEvent& event, TMidiEventKind formerKind);
    void InsertInOrder(std::unique_ptr<CMidiTrackEvent> event, int preferredIndex);
    void Enlist(std::unique_ptr<CMidiTrackEvent> event);
    std::unique_ptr<CMidiTrackEvent> Delist(CMidiTrackEvent& event);
    // Makes the events forget the measure, so that they can be destroyed without any upkeep.
    void AbandonEvents();

    CMidiTrack& m_track;
    CMidiSystem* m_system;
    CMidiMeasure* m_prev = nullptr;
    CMidiMeasure* m_next = nullptr;
    std::vector<std::unique_ptr<CMidiTrackEvent>> m_events;
    std::vector<CMidiNoteGroup*> m_groups;
    std::vector<std::unique_ptr<CMidiNoteGroup>> m_ownGroups;
    bool m_repeatsPrevious = false;
    bool m_queued = false;
};

} // namespace notavio
