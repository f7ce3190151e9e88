#pragma once

// What the user has selected in a score view: symbols, or whole measures. It names them by id, so that an edit can
// never leave it pointing at something that is gone.

#include "model/score/kind_tags.h"

#include <optional>
#include <unordered_set>
#include <vector>

namespace notavio {

class CChunk;
class CMeasure;
class CScore;
class CScoreObject;
struct TEditFilter;

class CSelection {
public:
    static constexpr int kMixedVoices = -1;
    static constexpr int kNothingSelected = -2;

    explicit CSelection(CScore& score) : m_score(&score) {}

    bool IsEmpty() const;
    void Clear();
    void ClearChunks();

    void AddChunk(const CChunk& chunk);
    void AddMeasure(const CMeasure& measure);
    // In the order in which they were added, without those that have been deleted since.
    std::vector<CChunk*> GetChunks() const;
    std::vector<CMeasure*> GetMeasures() const;
    // The measures that the symbols stand in, each once.
    std::vector<CMeasure*> CollectOwners() const;

    // Keeps the symbols that the filter picks.
    void FilterByTool(const TEditFilter& filter);
    // Completes the measures to the block of bars and staves that they span.
    void FillMeasureBlock();
    CSelection Minus(const CSelection& other) const;

    // These set and clear the flags of the entries themselves.
    void SelectAll() const;
    void DeselectAll() const;
    void SetHighlight(bool highlight) const;

    int GetCommonVoice() const;
    // Of the selected measures and those of the symbols: on the topmost staff, or the given one, the earliest.
    CMeasure* GetFirstMeasure(std::optional<int> staffIndex = {}) const;
    std::optional<int> GetFirstBarNumber() const;
    std::optional<int> GetLastBarNumber() const;

private:
    struct TIdList {
        std::vector<ObjectId> order;
        std::unordered_set<ObjectId> members;

        void Add(ObjectId id);
    };

    template <class T>
    std::vector<T*> Resolve(const TIdList& ids) const;
    std::vector<CMeasure*> GetAllMeasures() const;
    void ForEachEntry(void (CScoreObject::*action)()) const;

    CScore* m_score;
    TIdList m_chunks;
    TIdList m_measures;
};

} // namespace notavio
