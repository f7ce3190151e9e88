// Bits of notation for the classifiers to learn or to learn to refuse. A space is the distance between two staff
// lines, in pixels; characters are those of the music font.
#pragma once

#include "tools/train_ocr/sketch.h"

namespace notavio {

constexpr double kSpacesPerEm = 4;

// From a small staff at 200 dpi to a large one at 400.
double PickSpace(CRandom& random);

// Five lines around the origin's row, which falls on a line or midway between two.
void AddStaff(CSketch& sketch, double space, double halfWidth, CRandom& random);

struct TNoteShape {
    double space;
    double stemLength = 3.5; // spaces
    bool stemUp = true;
    bool hollow = false;
    int flags = 0;
    int beams = 0; // to a neighbour on either side
    bool slashed = false;
};

// The stem stands at x = 0 and the head at y = 0. Returns the stem's box.
TRectF AddNote(CSketch& sketch, const CFont& music, const TNoteShape& note, CRandom& random);

// Something that stands free between the staves and is neither text nor a jump sign.
CSketch SketchDebris(const CFont& music, CRandom& random);

} // namespace notavio
