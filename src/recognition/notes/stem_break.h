// A gap in a stroke that was taken for one stem, as where two stems stand above one another. Page pixels.
#pragma once

#include "base/geometry.h"

#include <optional>

namespace notavio {

class CRunLengthImage;

// In the order in which the rows were walked.
struct TStemBreak {
    int firstRow = 0;
    int lastRow = 0;
};

enum class BreakKind {
    Clean,      // Paper across all the stem's columns.
    CleanOrJog, // Failing that, rows in which the stroke's left half is broken.
};

// The first gap of two rows or more between two rows, with the stroke going on at both its ends.
std::optional<TStemBreak> FindStemBreak(const CRunLengthImage& runs, const TRect& stem, int fromRow, int toRow,
                                        BreakKind kind);

} // namespace notavio
