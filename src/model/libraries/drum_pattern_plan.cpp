#include "model/libraries/drum_pattern_plan.h"

#include <algorithm>

namespace notavio {
namespace {

// Where the choice of measures ends for an entry that nothing follows.
constexpr int kLastOfferedMeasure = 998;

bool CoversNothing(const CDrumData& entry)
{
    return entry.GetFirstMeasure() > entry.GetLastMeasure();
}

} // namespace

CDrumPatternPlan::CDrumPatternPlan()
{
    FillGaps();
}

const CDrumData* CDrumPatternPlan::FindMeasure(int barIndex) const
{
    const auto found = std::ranges::find_if(m_entries, [barIndex](const CDrumData& entry) {
        return entry.GetFirstMeasure() <= barIndex && barIndex <= entry.GetLastMeasure();
    });
    return found == m_entries.end() ? nullptr : &*found;
}

void CDrumPatternPlan::AddEntry(const std::string& name, int firstMeasure, int lastMeasure)
{
    m_entries.back().SetLastMeasure(std::max(0, firstMeasure) - 1);
    Append(name, firstMeasure, lastMeasure);
}

void CDrumPatternPlan::AddOpenEnded(const std::string& name, int firstMeasure)
{
    Append(name, firstMeasure, CDrumData::kToTheEnd);
}

void CDrumPatternPlan::Append(const std::string& name, int firstMeasure, int lastMeasure)
{
    m_entries.emplace_back(name, std::max(0, firstMeasure), lastMeasure).Load();
    SortEntries();
    Normalize(!name.empty());
}

void CDrumPatternPlan::DeleteAll()
{
    m_entries.clear();
    Normalize(true);
}

void CDrumPatternPlan::SortEntries()
{
    std::ranges::stable_sort(m_entries, {}, &CDrumData::GetFirstMeasure);
}

void CDrumPatternPlan::Normalize(bool removeSilents)
{
    for (bool changed = true; changed; removeSilents = true) {
        if (removeSilents)
            std::erase_if(m_entries, [](const CDrumData& entry) { return entry.IsSilent(); });
        changed = ResolveNeighbours();
        std::erase_if(m_entries, CoversNothing);
    }
    FillGaps();
    Select(m_selected);
}

// Cuts each entry short where the next begins, and joins two of the same style.
bool CDrumPatternPlan::ResolveNeighbours()
{
    bool changed = false;
    for (std::size_t i = 1; i < m_entries.size(); ++i) {
        CDrumData& earlier = m_entries[i - 1];
        CDrumData& later = m_entries[i];
        const int measureBefore = later.GetFirstMeasure() - 1;
        if (earlier.GetLastMeasure() > measureBefore) {
            earlier.SetLastMeasure(measureBefore);
            changed = true;
        }
        if (earlier.GetName() == later.GetName() && earlier.GetLastMeasure() == measureBefore) {
            later.SetFirstMeasure(earlier.GetFirstMeasure());
            earlier.SetLastMeasure(earlier.GetFirstMeasure() - 1);
            changed = true;
        }
    }
    return changed;
}

void CDrumPatternPlan::FillGaps()
{
    std::vector<CDrumData> filled;
    int covered = -1;
    for (CDrumData& entry : m_entries) {
        if (entry.GetFirstMeasure() - 1 > covered)
            filled.emplace_back("", covered + 1, entry.GetFirstMeasure() - 1);
        covered = entry.GetLastMeasure();
        filled.push_back(std::move(entry));
    }
    if (covered < CDrumData::kToTheEnd)
        filled.emplace_back("", covered + 1, CDrumData::kToTheEnd);
    m_entries = std::move(filled);
}

bool CDrumPatternPlan::LoadStyles()
{
    for (CDrumData& entry : m_entries) {
        if (!entry.IsLoaded())
            entry.Load();
    }
    return std::ranges::any_of(m_entries, &CDrumData::IsLoaded);
}

void CDrumPatternPlan::Select(int index)
{
    m_selected = index >= 0 && index < std::ssize(m_entries) ? index : kNoSelection;
}

CDrumData* CDrumPatternPlan::GetSelected()
{
    return m_selected == kNoSelection ? nullptr : &m_entries[m_selected];
}

CDrumData* CDrumPatternPlan::GetNextOfSelected()
{
    return IsLastSelected() ? nullptr : &m_entries[m_selected + 1];
}

bool CDrumPatternPlan::IsLastSelected() const
{
    return m_selected == kNoSelection || m_selected + 1 == std::ssize(m_entries);
}

int CDrumPatternPlan::GetBeginMinimum() const
{
    for (int i = m_selected - 1; i > 0; --i) {
        if (!m_entries[i].IsSilent())
            return m_entries[i].GetFirstMeasure() + 1;
    }
    return 0;
}

int CDrumPatternPlan::GetEndMaximum() const
{
    for (int i = m_selected + 1; i < std::ssize(m_entries) && !m_entries[i].RunsToTheEnd(); ++i) {
        if (!m_entries[i].IsSilent())
            return m_entries[i].GetLastMeasure() - 1;
    }
    return kLastOfferedMeasure;
}

void CDrumPatternPlan::DeleteSelected()
{
    CDrumData* selected = GetSelected();
    if (!selected)
        return;
    if (selected->IsSilent() && selected->RunsToTheEnd() && !IsFirstSelected())
        m_entries[m_selected - 1].SetLastMeasure(CDrumData::kToTheEnd);
    selected->Clear();
    Normalize(true);
}

void CDrumPatternPlan::SwapWithPrev()
{
    if (m_selected > 0)
        SwapRanges(m_selected, m_selected - 1);
}

void CDrumPatternPlan::SwapWithNext()
{
    if (!IsLastSelected())
        SwapRanges(m_selected, m_selected + 1);
}

void CDrumPatternPlan::SwapRanges(int index, int otherIndex)
{
    CDrumData& entry = m_entries[index];
    CDrumData& other = m_entries[otherIndex];
    const int firstMeasure = entry.GetFirstMeasure();
    const int lastMeasure = entry.GetLastMeasure();
    entry.SetFirstMeasure(other.GetFirstMeasure());
    entry.SetLastMeasure(other.GetLastMeasure());
    other.SetFirstMeasure(firstMeasure);
    other.SetLastMeasure(lastMeasure);
    SortEntries();
    Normalize(false);
}

} // namespace notavio
