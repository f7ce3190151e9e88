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
    // A spanner that enters the score has no pieces yet.
    void NoteArrival(const CScoreObject& object);

    TSoundChanges TakeSound();
    TLooksChanges TakeLooks();
    // The same changes once more, for the lines and pages, which may be broken again in the middle of an edit.
    TLooksChanges TakeLayout();

    // Rebuilds the spanners and runs the passes over the notes wherever the sound has changed since the last time.
    void UpdateStale();

private:
    using IdSet = std::unordered_set<ObjectId>;
    enum class Pass { None, Spanners, Measures };

    struct TLooksShare {
        bool structure = false;
        IdSet bars;
    };

    void NoteBar(const CSystem& bar);
    TLooksChanges Take(TLooksShare& share) const;
    std::vector<CSystem*> TakeBars(IdSet& ids) const;
    void RebuildStaleSpanners();

    CScore& m_score;
    IdSet m_soundMeasures;
    TLooksShare m_looks;
    TLooksShare m_layout;
    IdSet m_staleBars;
    IdSet m_staleSpanners;
    bool m_soundStructure = false;
    Pass m_pass = Pass::None; // The one that UpdateStale is running.
};

} // namespace notavio
