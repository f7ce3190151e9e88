#include "playback/played_bars.h"

#include "model/midi/midi_part.h"
#include "model/midi/midi_system.h"

#include <algorithm>

namespace notavio {

CPlayedBars::CPlayedBars(const CMidiPart& part, Repeats repeats) : m_part(&part)
{
    if (repeats == Repeats::Played)
        m_bars = part.ListPlayedSystems();
    else
        for (const std::unique_ptr<CMidiSystem>& bar : part.GetSystems())
            m_bars.push_back(bar.get());
    for (const CMidiSystem* bar : m_bars)
        m_starts.push_back(ClampMidiTime(std::int64_t{m_starts.back()} + bar->GetLength()));
}

int CPlayedBars::IndexAt(int playTime) const
{
    const auto later = std::upper_bound(m_starts.begin(), m_starts.end() - 1, playTime);
    return std::max(static_cast<int>(later - m_starts.begin()) - 1, 0);
}

bool CPlayedBars::FollowsJump(int index) const
{
    return index > 0 && m_bars[index]->GetIndex() != m_bars[index - 1]->GetIndex() + 1;
}

int CPlayedBars::ToScoreTime(int playTime) const
{
    const int index = IndexAt(playTime);
    return m_bars.empty() ? 0 : m_bars[index]->GetStart() + playTime - m_starts[index];
}

int CPlayedBars::ToPlayTime(int scoreTime) const
{
    const CMidiSystem* wanted = m_part->FindSystemAt(scoreTime);
    if (!wanted || m_bars.empty() || scoreTime < 0)
        return 0;
    const auto nearest = std::ranges::min_element(
        m_bars, {}, [&](const CMidiSystem* bar) { return std::abs(bar->GetIndex() - wanted->GetIndex()); });
    return m_starts[nearest - m_bars.begin()] + (*nearest == wanted ? scoreTime - wanted->GetStart() : 0);
}

} // namespace notavio
