// The bars of a part in the order in which they are performed, with repeats, endings and jumps unfolded.

#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace notavio {

class CSystem;

struct TPlayedBar {
    int barIndex = 0;
    CSystem* bar = nullptr;
    int pass = 0; // How often the bar has been played before.
};

class CPlayOrder {
public:
    static constexpr int kNotPlayed = -1;

    void Clear() { *this = {}; }
    void Append(const TPlayedBar& entry);

    bool IsEmpty() const { return m_entries.empty(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const std::vector<TPlayedBar>& GetEntries() const { return m_entries; }
    // Null for an index outside the order.
    CSystem* GetSystem(int index) const;

    // The first entry of a bar.
    int IndexOfSystem(const CSystem& bar) const;
    // The same, or else the first entry of the nearest bar that is played.
    int FindNearestIndex(const CSystem& bar, bool searchForward, bool searchBackward) const;

    // Times are in the unit of the lengths given here. Until then every bar has length 0.
    void SetBarLengths(const std::function<int(const CSystem&)>& lengthOf);
    std::int64_t TimeAtIndex(int index) const;
    int IndexAtTime(std::int64_t time) const;
    std::int64_t GetTotalTime() const { return m_startTimes.back(); }

private:
    std::vector<TPlayedBar> m_entries;
    std::vector<std::int64_t> m_startTimes{0}; // One more than there are entries.
};

} // namespace notavio
