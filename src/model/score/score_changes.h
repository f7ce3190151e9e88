#pragma once

// What has changed in a score, collected for those who follow it: the MIDI side and the layout each take their share
// when an edit is over, and redo only that.

#include "model/score/kind_tags.h"

#include <unordered_set>
#include <vector>

namespace notavio {

class CLongChunkData;
class CMeasure;
class CScore;
class CScoreObject;
class CSystem;

struct TSoundChanges {
    bool structure = false;          // Parts, staves or bars have come or gone, or a value of the score has changed.
    std::vector<CMeasure*> measures; // By part, then bar, then staff. New measures are among them.

    bool IsEmpty() const { return !structure && measures.empty(); }
};

struct TLooksChanges {
    bool structure = false;
    std::vector<CSystem*> bars; // By part, then bar.

    bool IsEmpty() const { return !structure && bars.empty(); }
};

class CScoreChanges {
public:
    explicit CScoreChanges(CScore& score) : m_score(score) {}

    void NoteSound(const CScoreObject& object);
    void NoteLooks(const CScoreObject& object);
    void NoteStructure();

    TSoundChanges TakeSound();
    TLooksChanges TakeLooks();
    // The same changes once more, for the lines and pages, which may be broken again in the middle of an edit.
    TLooksChanges TakeLayout();

    // Rebuilds the spanners and runs the passes over the notes wherever the sound has changed since the last time.
    void UpdateStale();

private:
    using IdSet = std::unordered_set<ObjectId>;

    std::vector<CSystem*> TakeBars(IdSet& ids) const;
    void RebuildStaleSpanners();

    CScore& m_score;
    IdSet m_soundMeasures;
    IdSet m_looksBars;
    IdSet m_staleBars;
    IdSet m_staleSpanners;
    bool m_soundStructure = false;
    bool m_looksStructure = false;
    bool m_updating = false;
};

} // namespace notavio
