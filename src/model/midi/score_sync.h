// Keeps the MIDI model of a document in step with its score. Every part, bar, staff, measure and sounding symbol of
// the score has its twin on the MIDI side; a whole model is built when a score arrives, and after an edit only the
// measures that it touched are built again.

#pragma once

#include "model/score/score_document.h"

namespace notavio {

class CChunk;
class CMeasure;
class CMidi;
class CMidiMeasure;
class CMidiNote;
class CMidiPart;
class CMidiSystem;
class CMidiTrack;
class CMidiTrackEvent;
class CNoteBaseChunk;
class CPart;
class CScore;
class CStaff;
class CSystem;

// Empties the model first. Fails, leaving no parts, when the score has none.
bool BuildMidiFromScore(CScore& score, CMidi& midi);
bool SyncPartToMidi(CPart& part, CMidiPart& midiPart);
bool SyncStaffToTrack(CStaff& staff, CMidiTrack& track);
// Builds the measure's events again from the score.
void SyncMeasureToMidi(CMeasure& measure, CMidiMeasure& midiMeasure);
void SyncSystemFromScore(const CSystem& bar, CMidiSystem& system);
void SyncKeySignatureToMidi(const CMeasure& measure, CMidiMeasure& midiMeasure);
// Creates the twin, or brings the one given up to date.
CMidiNote* SyncNoteToMidi(CNoteBaseChunk& chunk, CMidiMeasure& measure, CMidiNote* note);
// The event made for a symbol that stands for a single one; null for others.
CMidiTrackEvent* SyncChunkToMidi(CChunk& chunk, CMidiMeasure& measure);

// Whether a note that ends at one time meets one that starts at another: in the same measure, or across a barline.
bool MidiNotesMeet(int endTime, const CMidiMeasure* first, int startTime, const CMidiMeasure* second);

class CMidiScoreFollower final : public IScoreFollower {
public:
    explicit CMidiScoreFollower(CMidi& midi) : m_midi(midi) {}

    void OnScoreReplaced(CScore& score) override;
    void OnSoundChanged(const TSoundChanges& changes) override;

private:
    void Rebuild(CScore& score);

    CMidi& m_midi;
    bool m_velocityAsModulation = false;
};

} // namespace notavio
