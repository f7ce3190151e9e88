// A part of a song: its tracks, and the bars that they share. Track 0 is the conductor track, which carries tempo and
// time signature. The parts of a song sound together, each on its own grid of bars.

#pragma once

#include "model/midi/midi_styles.h"
#include "model/midi/sync_queue.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace notavio {

class CDrumPatternPlan;
class CMidi;
class CMidiInstrument;
class CMidiSystem;
class CMidiTrack;
class CPart;
class CPlayOrder;
class CUndoTransaction;

class CMidiPart final : public CMidiRangeSelectionObject {
public:
    // Without tracks or bars.
    CMidiPart(int id, CMidi& midi);
    ~CMidiPart() override;

    // Leaves no bars and only a new conductor track.
    void Reset();

    CMidi& GetMidi() const { return m_midi; }
    CPart* GetScorePart() const;
    int GetIndex() const { return m_index; }
    std::string GetName() const;
    void SetName(std::string name) { m_name = std::move(name); }
    std::string GetTitle(bool isShort) const;
    bool HasSelection() const;

    const std::vector<std::unique_ptr<CMidiTrack>>& GetTracks() const { return m_tracks; }
    int GetTrackCount(bool excludeConductor = false) const;
    CMidiTrack* GetTrack(int index) const;
    CMidiTrack* GetFirstTrack() const { return GetTrack(0); }
    CMidiTrack* FindTrackById(int id) const;
    // The new track has no measures yet.
    CMidiTrack& InsertTrack(int index, std::unique_ptr<CMidiTrack> track);
    CMidiTrack& AppendTrack(std::unique_ptr<CMidiTrack> track);
    // A free track with an empty measure in every bar.
    CMidiTrack& InsertEmptyTrack(int index);
    void RemoveTrack(CMidiTrack& track);
    bool CanDeleteTrack(const CMidiTrack& track) const;

    const std::vector<std::unique_ptr<CMidiSystem>>& GetSystems() const { return m_systems; }
    int GetSystemCount() const { return static_cast<int>(m_systems.size()); }
    CMidiSystem* GetSystemByIndex(int index) const;
    CMidiSystem* GetFirstSystem() const { return GetSystemByIndex(0); }
    CMidiSystem* GetLastSystem() const { return GetSystemByIndex(GetSystemCount() - 1); }
    CMidiSystem* FindSystemById(int id) const;
    // The first or the last bar for a time outside the part; null only without bars.
    CMidiSystem* FindSystemAt(int time, OnBarline rule = OnBarline::NextBar) const;
    int GetEndTime() const;
    int GetLastBarNumber() const;
    // The bars in the order in which they are played, with the score's repeats and jumps unfolded.
    std::vector<CMidiSystem*> ListPlayedSystems() const;
    // The same with the times of the bars; null for a part without a score.
    std::unique_ptr<CPlayOrder> CreatePlayOrder() const;

    // The new bar has the time signature of the one before it. Without `allTracks`, only those tracks of a score's
    // part that have no staff get a measure in it.
    CMidiSystem& InsertSystem(int id, int index, bool allTracks);
    CMidiSystem& AppendSystem(bool allTracks);
    // With all its measures.
    void RemoveSystem(CMidiSystem& system);
    // Both append bars until one holds the time.
    CMidiSystem& EnsureSystemAtRaw(int time, OnBarline rule = OnBarline::NextBar);
    CMidiSystem* EnsureSystemAt(CUndoTransaction& transaction, int time, OnBarline rule = OnBarline::NextBar);
    // After the song's division has changed.
    void RescaleDivision(int formerDivision);

    // Past the end, the last bar's length goes on. Times are shown as "bar:beat:tick" or as ticks, as the user chose.
    TMidiPosition TimeToPosition(int time) const;
    int PositionToTime(const TMidiPosition& position) const;
    std::string FormatTime(int time) const;
    std::string FormatPosition(const TMidiPosition& position) const;
    std::optional<int> ParseTime(std::string_view text) const;
    std::optional<TMidiPosition> ParseTimeParts(std::string_view text) const;

    // The instrument of the latest program change on an output, by preference in the event's own track.
    CMidiInstrument* FindInstrument(const CMidiTrackEvent& event, int channel, int port) const;
    // Gives every channel event the instrument whose program is in force where it lies.
    void RelinkInstruments(CUndoTransaction& transaction);
    // Spreads a format 0 song over one track for each channel, or moves it into a single one.
    void DistributeFirstTrack(bool byChannel);

    CMidiTrack* GetDrumTrack() const { return m_drumTrack; }
    // The plan's styles have to be loaded. The track follows later changes of the bars with each SyncPending.
    void EnsureDrumTrack(const CDrumPatternPlan& plan);

    CMidiSyncQueue& GetSyncQueue() { return m_syncQueue; }
    void SyncPending(bool perform);
    const CMidiStylesGroup& GetStyles() const { return m_styles; }
    void AddStyle(const std::shared_ptr<CMidiStyle>& style);
    void RemoveStyle(MidiGroupKind kind);
    void ReapplyStyles();

private:
    friend class CMidi;
    friend class CMidiSystem;

    std::vector<CMidiObject*> GetChildren() const override;
    int GetSelectableLength() const override { return GetEndTime(); }
    void RenumberTracks(int first);
    void OnSystemsChanged(int first);
    bool Covers(int time, OnBarline rule) const;
    void InvalidateStarts(int first);
    void ComputeStarts(int count) const;
    void RefillDrumTrack();

    CMidi& m_midi;
    int m_index = 0;
    std::string m_name;
    CMidiSyncQueue m_syncQueue;
    CMidiStylesGroup m_styles;
    std::vector<std::unique_ptr<CMidiTrack>> m_tracks;
    std::vector<std::unique_ptr<CMidiSystem>> m_systems;
    std::unordered_map<int, CMidiSystem*> m_systemsById;
    mutable int m_validStartCount = 0; // Starts are worked out on demand, or building a song would be quadratic.

    CMidiTrack* m_drumTrack = nullptr;
    std::unique_ptr<CDrumPatternPlan> m_drumPlan;
    int m_validDrumBarCount = 0;
};

} // namespace notavio
