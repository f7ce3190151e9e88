// Works out when each column of a bar starts. Columns know only where they stand and how long their symbols last,
// so the onsets follow from the voices: each symbol starts when the one before it in its voice ends. Where that is
// not enough (a voice enters late, has gaps, or was misread), the columns of the bar's other staves and the length
// of the bar decide. Times are ticks, kept as real numbers so that any tuplet adds up; x is in 1/32768 of the bar.
#pragma once

#include "model/score/durations.h"

#include <array>
#include <vector>

namespace notavio {

struct TTimedSymbol {
    double length = 0;     // 0 where the voice has nothing in the column
    int stemDirection = 0; // +1 up, -1 down, 0 without a stem
};

struct TTimedColumn {
    int x = 0;
    std::array<TTimedSymbol, kVoiceCount> voices;
    double onset = 0;
};

struct TTimedStaff {
    std::vector<TTimedColumn> columns; // left to right, none of them empty

    double end = 0;          // when the last symbol ends
    bool hasOverlap = false; // a symbol had to start before its voice was free
    bool hasSilence = false; // at some moment no voice holds a note or a rest
};

// Fills in the onsets and the three results of every staff of one bar. A bar that lasts as written is as long as its
// longest voice.
void TimeStaves(std::vector<TTimedStaff>& staves, int nominalLength, bool lastsAsWritten);

} // namespace notavio
