// A note head located beside a stem, with its accidental and its dots. Page pixels.
#pragma once

#include "base/geometry.h"
#include "model/score/notation_kinds.h"

namespace notavio {

enum class HeadKind { Hollow, Black };

struct TLocNote {
    TRect head;
    int position = 0;    // A position code; see TStaveParams.
    bool isLeft = false; // Of the stem.
    HeadKind kind = HeadKind::Hollow;
    double score = 0; // From 0 to 1: how well the head passed its shape test.

    Accidental accidental = Accidental::None;
    TRect accidentalRect;
    bool accidentalFoundLate = false; // Only once the other symbols had been erased.

    int dots = 0;
    TRect dotsRect;

    int staffOffset = 0; // -1 or 1 when the head lies in the staff above or below its stem's; `position` counts there.

    bool IsBlack() const { return kind == HeadKind::Black; }
    bool HasAccidental() const { return accidental != Accidental::None; }
    int CenterRow() const { return head.Center().y; }
    void ClearAccidental()
    {
        accidental = Accidental::None;
        accidentalRect = {};
        accidentalFoundLate = false;
    }
};

} // namespace notavio
