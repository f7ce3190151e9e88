// Finds a small filled round blob: an augmentation dot, a staccato dot, the dot of a clef or a fermata. Page pixels.
#pragma once

#include "base/geometry.h"

#include <optional>

namespace notavio {

class CRunLengthImage;

struct TConvexBlob {
    TRect box;          // Without the one row that sticks out farthest on either side.
    int lastColumn = 0; // The last column that holds ink of the blob.
};

// The first blob, from the top down and from left to right, whose width and height lie between the two sizes. It may
// reach above and below the area. With a margin above 0 it must end that far before the area's right edge.
std::optional<TConvexBlob> FindConvexBlob(const CRunLengthImage& runs, const TRect& area, int minSize, int maxSize,
                                          int margin);

} // namespace notavio
