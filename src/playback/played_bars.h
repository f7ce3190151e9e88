// The two time scales of playback, both in ticks. Score time is the position in the bars as they are written; play
// time runs along the bars as they are played, with repeats and jumps unfolded.

#pragma once

#include <vector>

namespace notavio {

class CMidiPart;
class CMidiSystem;

enum class Repeats { Played, Ignored };

// One part's bars along play time. It is good until the part's bars change.
class CPlayedBars {
public:
    CPlayedBars(const CMidiPart& part, Repeats repeats);

    const CMidiPart& GetPart() const { return *m_part; }
    int GetCount() const { return static_cast<int>(m_bars.size()); }
    CMidiSystem& GetBar(int index) const { return *m_bars[index]; }
    int GetStart(int index) const { return m_starts[index]; }
    int GetPlayLength() const { return m_starts.back(); }

    // The first or the last bar for a time outside the part.
    int IndexAt(int playTime) const;
    // Whether the bar is reached by a repeat or jump rather than from the one written before it.
    bool FollowsJump(int index) const;

    int ToScoreTime(int playTime) const;
    // The first time that the place is played; for a bar that never is, the start of the nearest one that is.
    int ToPlayTime(int scoreTime) const;

private:
    const CMidiPart* m_part;
    std::vector<CMidiSystem*> m_bars;
    std::vector<int> m_starts{0}; // and the end of the last bar
};

} // namespace notavio
