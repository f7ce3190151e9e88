// Turning pages. Angles are in degrees; whatever a turn uncovers is paper.

#pragma once

#include "images/dib_image.h"

namespace notavio {

// Turns counter-clockwise, onto a picture large enough to lose nothing. Quarter turns are exact.
void RotateImageInPlace(DibImage& page, double degrees);

// Turns clockwise inside the picture's frame, losing the corners. Three shears move every pixel without doubling or
// dropping any, so strokes keep their thickness: this is the way to straighten a page for recognition.
CImage ThreeShearRotate(const CImage& image, double degrees);

void FlipTopToBottom(DibImage& page);

} // namespace notavio
