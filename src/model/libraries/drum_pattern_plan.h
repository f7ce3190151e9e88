#pragma once

// The automatic drum track of a score: which drum style plays in which measures (counted from 0). The entries are
// in order and cover every measure exactly once, with silent entries in the gaps.

#include "model/libraries/drum_style.h"

#include <string>
#include <vector>

namespace notavio {

class CENFReadStream;
class CENFWriteStream;

class CDrumPatternPlan {
public:
    static constexpr int kNoSelection = -1;

    CDrumPatternPlan();

    const std::vector<CDrumData>& GetEntries() const { return m_entries; }
    // The entry that covers a bar; null for a negative index.
    const CDrumData* FindMeasure(int barIndex) const;

    // Also ends the entry that was last so far just before the new one.
    void AddEntry(const std::string& name, int firstMeasure, int lastMeasure);
    void AddOpenEnded(const std::string& name, int firstMeasure);
    void DeleteAll();
    void Normalize(bool removeSilents);
    // Loads the styles that are still missing. False when the plan has nothing to play.
    bool LoadStyles();

    void Select(int index);
    int GetSelectedIndex() const { return m_selected; }
    // After changing the range of either of these entries, normalize the plan.
    CDrumData* GetSelected();
    CDrumData* GetNextOfSelected();
    bool IsFirstSelected() const { return m_selected == 0; }
    bool IsLastSelected() const;
    // How far the selected entry may be stretched.
    int GetBeginMinimum() const;
    int GetEndMaximum() const;
    void DeleteSelected();
    void SwapWithPrev();
    void SwapWithNext();

    void Read(CENFReadStream& stream);
    void Write(CENFWriteStream& stream) const;

    bool operator==(const CDrumPatternPlan& other) const { return m_entries == other.m_entries; }

private:
    void Append(const std::string& name, int firstMeasure, int lastMeasure);
    void SwapRanges(int index, int otherIndex);
    void SortEntries();
    bool ResolveNeighbours();
    void FillGaps();

    std::vector<CDrumData> m_entries;
    int m_selected = kNoSelection;
};

} // namespace notavio
