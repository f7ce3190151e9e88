// The short trill and the mordent: a compact zigzag, the mordent with a vertical stroke through it. Page pixels.
#pragma once

#include "recognition/marks/mark_detectors.h"

namespace notavio {

struct TStaffLines;

struct TWavyMark {
    TRect box;
    bool hasStroke = false;
};

// The columns of one blot from left to right, each as the one run of ink that it has there.
using TOutline = std::vector<TRun>;

// From 0 to 1: how well the upper and the lower edge rise and fall as those of a zigzag with two peaks do.
double ScoreZigzag(const TOutline& blot, int lineSpacing);

class CWavyMarkTracer {
public:
    CWavyMarkTracer(const CRunLengthImage& runs, const TStaffLines& staff) : m_runs(runs), m_staff(staff) {}

    // Tries each blot that a column crosses, from the point outwards.
    std::optional<TWavyMark> Trace(TPoint start, Heading heading) const;

private:
    struct TBlot {
        TRect box;
        TOutline outline;
    };

    std::optional<TBlot> Grow(int x, TRun start) const;
    bool Extend(TBlot& blot, int step) const;
    bool IsStaffLineRun(int x, TRun run) const;
    static bool RemoveStroke(TBlot& blot);

    const CRunLengthImage& m_runs;
    const TStaffLines& m_staff;
};

} // namespace notavio
