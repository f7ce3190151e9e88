// Chooses a string and a fret for each note of a tablature chord: one note to a string, as many notes as possible
// playable, within the reach of one hand and near the place on the neck where the hand already is.
#pragma once

#include <span>
#include <vector>

namespace notavio {

constexpr int kHighestFret = 24;
constexpr int kMaxStrings = 6;

struct TFingering {
    int string = -1; // -1 when no free string can play the note
    int fret = 0;
};

// `openKeys` holds the MIDI key of each open string, lowest first. The result has one entry for each of `keys`.
std::vector<TFingering> AssignStrings(std::span<const int> keys, std::span<const int> openKeys, int handFret);

} // namespace notavio
