// Spacing of a bar: where its time columns stand across, so that longer notes get more room, notes that sound
// together line up on every staff, and accidentals, dots, flags and lyrics never run into their neighbours.
// Lengths are in page units.
#pragma once

#include <span>
#include <vector>

namespace notavio {

// The least distance between two columns, or between a column and an edge of the note area.
struct TSpacingNeed {
    static constexpr int kBarStart = -1;

    int from = kBarStart; // A column index, or the start of the note area.
    int to = 0;           // A later column index; the column count means the end of the note area.
    int distance = 0;
};

// The room that the length of time from one column to the next asks for, at a staff space of `staffSpace`.
int GetRoomForTime(int ticks, int staffSpace);

// `roomAfter` has one entry per column: what its time asks for up to the next column, or up to the end for the last.
// Returns the x of each column and, last, the width of the note area.
std::vector<int> PlaceColumns(std::span<const int> roomAfter, std::span<const TSpacingNeed> needs);

} // namespace notavio
