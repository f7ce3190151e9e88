// The marks to stack above and below a chord, as the drawing context takes them.
#pragma once

namespace notavio {

// Sides are negative for above, positive for below and 0 for no mark.
struct TArticulationMarks {
    int staccato = 0;
    int accent = 0;
    int softAccent = 0;
    int turn = 0;
    int tenuto = 0;
    int mordent = 0;
    int invertedMordent = 0;
    // A side of size 1 is a down bow, of size 2 an up bow.
    int bowing = 0;
    // 1 writes "sf" above the chord, 2 "sfz".
    int sforzato = 0;
    // Accidental codes for the ornament's upper and lower neighbour notes.
    int upperAccidental = 0;
    int lowerAccidental = 0;
};

} // namespace notavio
