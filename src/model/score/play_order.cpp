#include "model/score/play_order.h"

#include "model/score/system.h"

#include <algorithm>
#include <cstdlib>

namespace notavio {

void CPlayOrder::Append(const TPlayedBar& entry)
{
    m_entries.push_back(entry);
    m_startTimes.push_back(GetTotalTime());
}

CSystem* CPlayOrder::GetSystem(int index) const
{
    return index >= 0 && index < GetCount() ? m_entries[index].bar : nullptr;
}

int CPlayOrder::IndexOfSystem(const CSystem& bar) const
{
    const auto found = std::ranges::find(m_entries, &bar, &TPlayedBar::bar);
    return found == m_entries.end() ? kNotPlayed : static_cast<int>(found - m_entries.begin());
}

int CPlayOrder::FindNearestIndex(const CSystem& bar, bool searchForward, bool searchBackward) const
{
    int nearest = kNotPlayed;
    int nearestRank = 0;
    for (int i = 0; i < GetCount(); ++i) {
        const int distance = m_entries[i].barIndex - bar.GetIndex();
        if ((distance > 0 && !searchForward) || (distance < 0 && !searchBackward))
            continue;
        // Of two bars equally far away the later one wins.
        const int rank = 2 * std::abs(distance) + (distance < 0);
        if (nearest == kNotPlayed || rank < nearestRank) {
            nearest = i;
            nearestRank = rank;
        }
    }
    return nearest;
}

void CPlayOrder::SetBarLengths(const std::function<int(const CSystem&)>& lengthOf)
{
    for (int i = 0; i < GetCount(); ++i)
        m_startTimes[i + 1] = m_startTimes[i] + lengthOf(*m_entries[i].bar);
}

std::int64_t CPlayOrder::TimeAtIndex(int index) const
{
    return m_startTimes[std::clamp(index, 0, GetCount())];
}

int CPlayOrder::IndexAtTime(std::int64_t time) const
{
    const auto later = std::upper_bound(m_startTimes.begin(), m_startTimes.end() - 1, time);
    return std::max(0, static_cast<int>(later - m_startTimes.begin()) - 1);
}

} // namespace notavio
