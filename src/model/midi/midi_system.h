// One bar of a part across all its tracks, or the several bars of a multi-bar rest. It owns a measure for each track.

#pragma once

#include "model/midi/midi_object.h"

#include <memory>
#include <optional>

namespace notavio {

class CMidiMeasure;
class CMidiMetaKeySignature;
class CMidiPart;
class CMidiTimeSignature;
class CMidiTrack;
class CSystem;
class CUndoTransaction;

class CMidiSystem final : public CMidiObject {
public:
    CMidiSystem(int id, CMidiPart& part);
    ~CMidiSystem() override;

    // With a measure for every track.
    static CMidiSystem* InsertUndoable(CUndoTransaction& transaction, CMidiPart& part, int index);

    CMidiPart& GetPart() const { return m_part; }
    CSystem* GetScoreSystem() const;
    int GetIndex() const { return m_index; }
    CMidiSystem* GetPrev() const;
    CMidiSystem* GetNext() const;

    int GetStart() const;
    int GetEndTime() const { return GetStart() + GetLength(); }
    int GetLength() const;
    int GetLengthAtDivision(int division) const;
    int GetBarLength() const;
    int GetBeatLength() const;
    // From 0, counting every bar of the multi-bar rests before it.
    int GetFirstBarNumber() const;
    int GetBarCount() const { return m_barCount; }
    void SetBarCount(int count);
    // A bar that is played as written lasts as long as its notes, given in score ticks; others last as their time
    // signature says. A change queues the bar's measures.
    void SetWrittenDuration(std::optional<int> scoreTicks);
    bool HasOwnTimeSignature() const { return !m_writtenDuration; }
    // The bar's length has changed, and the later bars start elsewhere.
    void RecomputeStarts();

    // Both round down. Convert the two ends of a note rather than its length, or it may fail to meet the next one.
    int ScoreDurationToTicks(int scoreTicks) const;
    int TicksToScoreDuration(int ticks) const;
    // Counted from this bar's start, for as long as the time signature stays; after that as if it did.
    TMidiPosition TimeToPositionInRun(int ticks) const;
    int PositionToTimeInRun(const TMidiPosition& position) const;

    int GetMeasureSlotCount() const { return static_cast<int>(m_measures.size()); }
    // Null where the track has no measure in this bar.
    CMidiMeasure* GetMeasureAt(int trackIndex) const;
    CMidiMeasure* GetMeasure(const CMidiTrack& track) const;
    // That of the conductor track.
    CMidiMeasure* GetFirstMeasure() const { return GetMeasureAt(0); }
    CMidiMeasure* FindMeasureById(int id) const;
    // The first and last track with a marked event; the conductor counts only when it is alone in having one.
    std::optional<std::pair<int, int>> GetMarkedMeasureRange() const;
    void MoveConductorEvents(CMidiSystem& target);
    void InvalidateMeasures();
    void Resync();

    const TMidiMeter& GetTimeSignature() const { return m_meter; }
    CMidiTimeSignature* GetTimeSignatureEvent() const;
    // Holds from this bar up to the next one that has an event of its own.
    void AssignTimeSignature(const TMidiMeter& meter);
    // The same, and the bar gets an event where it differs from the one before.
    void SetTimeSignature(const TMidiMeter& meter);
    CMidiTimeSignature* ChangeTimeSignature(CUndoTransaction& transaction, const TMidiMeter& meter);
    CMidiTimeSignature* ChangeTimeSignatureKeep(CUndoTransaction& transaction, int numerator, int denominator);

    // The one in force in a track at the end of this bar.
    CMidiMetaKeySignature* GetKeySignature(int trackIndex) const;
    CMidiMetaKeySignature* GetFirstKeySignature() const;
    // Leaves an event in this bar only where the key changes.
    void SetKeySignature(int trackIndex, const TMidiKeySignature& key);
    void RemoveKeySignature(int trackIndex);
    void SetKeySignatureAll(CUndoTransaction& transaction, const TMidiKeySignature& key);
    // Changes the tempo that is in force at the bar's start, or inserts one.
    void SetTempo(CUndoTransaction& transaction, int microseconds);

private:
    friend class CMidiPart;
    friend class CMidiTrack;

    int GetDivision() const;
    int GetBarLengthAtDivision(int division) const;
    const CMidiSystem* GetNextInRun() const;
    void UpdateTimeSignatureEvent();

    CMidiPart& m_part;
    int m_index = -1;
    std::vector<std::unique_ptr<CMidiMeasure>> m_measures;
    TMidiMeter m_meter;
    int m_barCount = 1;
    std::optional<int> m_writtenDuration;
    int m_start = 0;
    int m_firstBarNumber = 0;
};

} // namespace notavio
