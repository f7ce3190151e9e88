// One stream of events of a part: the twin of a staff, or a free track. Its measures belong to the part's bars; the
// track chains them in the order of time. Times are counted from the start of the song.
//
// The track of a staff opens with a program change for each instrument that it uses, and in the part of a score every
// track ends with the last bar. The track keeps both up by itself.

#pragma once

#include "model/midi/midi_object.h"
#include "model/score/durations.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace notavio {

class CMidiInstrument;
class CMidiMeasure;
class CMidiMetaEOT;
class CMidiNote;
class CMidiPart;
class CMidiProgramChange;
class CMidiSystem;
class CMidiTrackEvent;
class CStaff;
class CUndoTransaction;

class CMidiTrack final : public CMidiRangeSelectionObject {
public:
    CMidiTrack(int id, CMidiPart& part, bool isConductor = false);
    ~CMidiTrack() override;

    CMidiPart& GetPart() const { return m_part; }
    CStaff* GetStaff() const;
    int GetIndex() const { return m_index; }
    // Among the tracks of all parts.
    int GetGlobalIndex() const;
    bool IsConductor() const { return m_isConductor; }
    bool IsAutoDrumTrack() const;
    bool IsEditable() const { return !IsAutoDrumTrack(); }
    bool TakesStyles() const { return !m_isConductor && !IsAutoDrumTrack(); }
    bool HasSelection() const;
    TMidiKeyRange GetKeyRange() const;

    // That of the staff, else that of the first name event, else the one given with SetNameRaw.
    std::string GetName() const;
    void SetNameRaw(std::string name) { m_name = std::move(name); }
    std::string GetTitle(bool isShort) const;

    CMidiMeasure* GetFirstMeasure() const { return m_firstMeasure; }
    CMidiMeasure* GetLastMeasure() const { return m_lastMeasure; }
    std::vector<CMidiMeasure*> GetMeasures() const;
    CMidiMeasure* GetMeasureByIndex(int barIndex) const;
    CMidiMeasure* FindMeasureById(int id) const;
    CMidiMeasure* FindMeasureAt(int time, OnBarline rule = OnBarline::NextBar) const;
    // Null when the track has a measure in that bar already.
    CMidiMeasure* InsertMeasure(CMidiSystem& system, int id);
    // In the bar after the last measure's, which is appended if need be.
    CMidiMeasure& AppendMeasure(int id);
    // Deletes the measure and its events. The later measures can move up by a bar to close the gap.
    void RemoveMeasure(CMidiMeasure& measure, bool shiftFollowing = false);

    // Searches by kind go straight to the measures that hold such events.
    CMidiTrackEvent* FindEventBefore(int time, TMidiEventKind kind) const;
    CMidiTrackEvent* FindEventAt(int time, TMidiEventKind kind) const;
    CMidiTrackEvent* FindLastUpToBar(int barIndex, TMidiEventKind kind) const;
    CMidiTrackEvent* FindFirstFromBar(int barIndex, TMidiEventKind kind) const;
    // Null stands before the first event and after the last.
    CMidiTrackEvent* FindNextEvent(const CMidiTrackEvent* event, TMidiEventKind kind) const;
    CMidiTrackEvent* FindPrevEvent(const CMidiTrackEvent* event, TMidiEventKind kind) const;
    CMidiTrackEvent* GetEventAfter(const CMidiTrackEvent* event) const;
    CMidiTrackEvent* GetEventBefore(const CMidiTrackEvent* event) const;
    int GetLastEventTime() const;
    CMidiMetaEOT* GetEndOfTrack() const;
    void SetEndOfTrack(int time);
    // An end on a barline closes the bar before it, unless events open the bar after it.
    OnBarline GetRuleForEndAt(int time) const;

    // These set the performed and the original time alike, and append bars as needed. A new event is lost, and the
    // result null, where the track has no measure.
    template <class Event>
    Event* PlaceEvent(std::unique_ptr<Event> event, int time, OnBarline rule = OnBarline::NextBar)
    {
        return static_cast<Event*>(PlaceNewEvent(std::move(event), time, rule));
    }
    bool PlaceEvent(CMidiTrackEvent& event, int time, OnBarline rule = OnBarline::NextBar);
    // The same, and a note takes its tied notes along.
    bool MoveEvent(CMidiTrackEvent& event, int time, OnBarline rule = OnBarline::NextBar);
    bool MoveNote(CMidiNote& note, int time, std::optional<int> length = {});
    // Cuts the note at each barline and continues it with tied notes, using those it has and deleting the rest.
    void SetNoteLength(CMidiNote& note, int length);
    void RescaleDivision(int formerDivision);

    // The count of channel events.
    int GetUseCount(const CMidiInstrument* instrument) const;
    // In the order in which they came into use.
    std::vector<CMidiInstrument*> GetUsedInstruments(bool onlyWithNotes = false) const;
    // That of a voice of the staff, made on first use and deleted with the track.
    CMidiInstrument& GetVoiceInstrument(int voice);
    CMidiInstrument* GetMainInstrument();
    CMidiInstrument* GetInstrumentAt(int time);
    // The last one for an output, up to and at the time.
    CMidiProgramChange* FindProgramChange(int time, int channel, int port) const;
    bool KeepsAutoProgramChanges() const { return IsLinked() || IsAutoDrumTrack(); }

    void InvalidateMeasures();
    void SyncPending(bool perform);

    static CMidiTrack* Create(CUndoTransaction& transaction, CMidiPart& part, int index, const std::string& name);
    void Delete(CUndoTransaction& transaction);
    void SetName(CUndoTransaction& transaction, const std::string& name);
    CMidiMeasure* EnsureMeasureAt(CUndoTransaction& transaction, int time, OnBarline rule = OnBarline::NextBar);
    // Keeps the end of a free part's track behind its last event, or at the end of that event's bar.
    CMidiMetaEOT* UpdateEndOfTrack(CUndoTransaction& transaction, bool atBarEnd = false);
    void Transpose(CUndoTransaction& transaction, int semitones, bool selectedOnly);
    void RelinkInstruments(CUndoTransaction& transaction);

private:
    friend class CMidiMeasure;
    friend class CMidiPart;
    friend class CMidiSystem;
    friend class CMidiTrackEvent;

    struct TInstrumentUse {
        CMidiInstrument* instrument = nullptr;
        int eventCount = 0;
        int noteCount = 0;
    };

    // Bars come and go but never change places, so this order lasts.
    struct TByBarIndex {
        using is_transparent = void;
        bool operator()(const CMidiMeasure* first, const CMidiMeasure* second) const;
        bool operator()(const CMidiMeasure* measure, int barIndex) const;
        bool operator()(int barIndex, const CMidiMeasure* measure) const;
    };
    using TEventCounts = std::map<CMidiMeasure*, int, TByBarIndex>;

    std::vector<CMidiObject*> GetChildren() const override;
    int GetSelectableLength() const override;
    void SelectChildrenInRange(unsigned voiceMask) override;

    void DeleteAllMeasures();
    void PinEndOfTrack();
    CMidiMeasure* EnsureMeasureAtRaw(int time, OnBarline rule);
    CMidiTrackEvent* PlaceNewEvent(std::unique_ptr<CMidiTrackEvent> event, int time, OnBarline rule);
    CMidiNote& ContinueIn(CMidiMeasure& measure, CMidiNote& piece);
    void IndexEvent(CMidiMeasure& measure, TMidiEventKind kind, int change);

    void AddInstrumentUse(CMidiInstrument& instrument, bool isNote);
    void RemoveInstrumentUse(CMidiInstrument& instrument, bool isNote);
    CMidiTrackEvent* FindAutoProgramChange(const CMidiInstrument& instrument) const;
    void MoveAutoProgramChanges(CMidiMeasure& from, CMidiMeasure& to);

    CMidiPart& m_part;
    bool m_isConductor;
    int m_index = -1;
    std::string m_name;
    CMidiMeasure* m_firstMeasure = nullptr;
    CMidiMeasure* m_lastMeasure = nullptr;
    std::map<TMidiEventKind, TEventCounts> m_measuresByKind;
    std::vector<TInstrumentUse> m_uses;
    std::array<int, kVoiceCount> m_voiceInstrumentIds;
};

} // namespace notavio
