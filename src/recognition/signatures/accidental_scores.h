// How much a box on the page looks like a sharp, a natural or a flat: 0 for not at all, otherwise 1 to 1000.
//
// `row` is the row of the line or space that the sign belongs to. The box of a sharp or natural reaches two fifths of
// the staff height above and below it; that of a flat holds only the bowl's rows, a quarter of the height each way.
#pragma once

#include "base/geometry.h"

namespace notavio {

class CRunLengthImage;

// From the row of a sharp or natural to the top of its box.
constexpr int SharpReach(int staffHeight)
{
    return 2 * staffHeight / 5;
}

int ScoreSharp(const CRunLengthImage& runs, const TRect& box, int row, int staffHeight);
int ScoreNatural(const CRunLengthImage& runs, const TRect& box, int row, int staffHeight);
int ScoreFlat(const CRunLengthImage& runs, const TRect& box, int row, int staffHeight);

} // namespace notavio
