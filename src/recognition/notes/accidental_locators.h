// Looks for one kind of accidental just left of a given column, on a given line or space. Page pixels.
#pragma once

#include "base/geometry.h"
#include "model/score/notation_kinds.h"

namespace notavio {

class CRunLengthImage;

// Where an accidental may stand.
struct TAccidentalSite {
    int right = 0; // It ends before this column.
    int row = 0;
    int position = 0;
    int staffTop = 0;
    int staffHeight = 0;
};

struct TFoundAccidental {
    Accidental kind = Accidental::None;
    TRect box;
    int score = 0; // Up to 1000; 0 when nothing was found.

    explicit operator bool() const { return score > 0; }
};

TFoundAccidental ScoreDoubleSharp(const CRunLengthImage& runs, const TAccidentalSite& site);
TFoundAccidental LocateFlatBeforeNote(const CRunLengthImage& runs, const TAccidentalSite& site);
TFoundAccidental LocateSharpOrNatural(const CRunLengthImage& runs, const TAccidentalSite& site);

} // namespace notavio
