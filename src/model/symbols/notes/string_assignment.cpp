#include "model/symbols/notes/string_assignment.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace notavio {

namespace {

constexpr int kComfortableSpan = 3;
constexpr int kUnplayedNoteCost = 10000;
constexpr int kStretchCost = 40;
constexpr int kSpanCost = 2;
constexpr int kShiftCost = 2;

// Two voices can hold no more; anything beyond has no string anyway.
constexpr size_t kMaxNotesTried = 2 * kMaxStrings;

class CStringSearch {
public:
    CStringSearch(std::span<const int> keys, std::span<const int> openKeys, int handFret)
        : m_keys(keys), m_openKeys(openKeys), m_handFret(handFret), m_current(keys.size())
    {
    }

    std::vector<TFingering> Run()
    {
        Place(0, 0, 0);
        return m_best;
    }

private:
    void Place(size_t note, unsigned usedStrings, int unplayed)
    {
        if (unplayed * kUnplayedNoteCost >= m_bestCost)
            return;
        if (note == std::min(m_keys.size(), kMaxNotesTried)) {
            const int cost = unplayed * kUnplayedNoteCost + HandCost();
            if (cost < m_bestCost) {
                m_bestCost = cost;
                m_best = m_current;
            }
            return;
        }
        for (int string = 0; string < int(m_openKeys.size()); ++string) {
            const int fret = m_keys[note] - m_openKeys[string];
            if ((usedStrings >> string & 1) != 0 || fret < 0 || fret > kHighestFret)
                continue;
            m_current[note] = {string, fret};
            Place(note + 1, usedStrings | 1u << string, unplayed);
        }
        m_current[note] = {};
        Place(note + 1, usedStrings, unplayed + 1);
    }

    // Open strings need no finger, so they cost nothing.
    int HandCost() const
    {
        int lowest = INT_MAX;
        int highest = 0;
        for (const TFingering& fingering : m_current)
            if (fingering.string >= 0 && fingering.fret > 0) {
                lowest = std::min(lowest, fingering.fret);
                highest = std::max(highest, fingering.fret);
            }
        if (highest == 0)
            return 0;
        const int span = highest - lowest;
        return span * kSpanCost + std::max(span - kComfortableSpan, 0) * kStretchCost +
               std::abs(lowest - m_handFret) * kShiftCost + lowest;
    }

    std::span<const int> m_keys;
    std::span<const int> m_openKeys;
    int m_handFret;
    std::vector<TFingering> m_current;
    std::vector<TFingering> m_best;
    int m_bestCost = INT_MAX;
};

} // namespace

std::vector<TFingering> AssignStrings(std::span<const int> keys, std::span<const int> openKeys, int handFret)
{
    return CStringSearch(keys, openKeys, handFret).Run();
}

} // namespace notavio
