// Reads key signatures: up to seven sharps or seven flats, one after the other at the places on the staff that the
// clef gives them, and the naturals after a barline that cancel the key before it. Page pixels.
#pragma once

#include "base/geometry.h"
#include "recognition/signatures/find_clefs.h"

#include <array>
#include <functional>
#include <span>
#include <vector>

namespace notavio {

class CRunLengthImage;
struct TStaffLines;

constexpr int kMaxKeyAccidentals = 7;

// Steps of half a line space from the bottom line up: 128 is the bottom line, 136 the top line.
constexpr int kBottomLineCode = 128;
constexpr int kTopLineCode = 136;

struct TKeyReading {
    bool flats = false;
    int count = 0;                                         // 0 for none.
    std::array<TRect, kMaxKeyAccidentals + 1> accidentals; // The first `count` are found.

    explicit operator bool() const { return count > 0; }
};

struct TKeyContext {
    const CRunLengthImage& runs;
    const TStaffLines& staff;
    int shortUnit = 1;
    // True when a time signature, not a further accidental, begins in the box.
    std::function<bool(const TRect&)> startsTimeSignature;
};

// The row of a staff position code at a column.
int RowOfCode(const TStaffLines& staff, int x, int code);

// Where the accidentals of a key stand, in the order they are written, for a clef; empty for a clef without keys.
std::span<const int> KeyCodes(FoundClef clef, bool flats);

// The key signature that begins right of the box (the clef, or the barline). With `atStaffStart` the first
// accidental may stand a little further away, and a time signature stops the search.
TKeyReading FindKeySignature(const TKeyContext& context, FoundClef clef, const TRect& after, bool atStaffStart);

// After a barline: how many of the last accidentals of the previous key the naturals right of the box cancel, 0 when
// there are none or too few. The box then spans the naturals. `strokes` are the upright strokes of the staff, from
// left to right.
int FindKeyCancellation(const TKeyContext& context, FoundClef clef, const TKeyReading& previous, TRect& box,
                        std::span<const TRect> strokes);

// The upright strokes in a stretch of a staff, from left to right: runs of neighbouring columns that hold a stretch
// of ink at least `minLength` long in the same rows.
std::vector<TRect> ListUprightStrokes(const CRunLengthImage& runs, const TRect& window, int minLength);

// The box of each accidental kind around a code, or a score of 0.
int LocateSharp(const TKeyContext& context, TRect& box, int code);
int LocateFlat(const TKeyContext& context, TRect& box, int code);

} // namespace notavio
