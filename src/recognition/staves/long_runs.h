// Long runs are the candidates for staff lines: horizontal bands of ink that cross a window of columns, normally in the
// middle of the page. Lengths and rows are page pixels.
#pragma once

#include "recognition/staves/line_probes.h"

#include <optional>
#include <vector>

namespace notavio {

struct TLongRun {
    TPoint left; // The ends, each with the row in which it was reached.
    TPoint right;
    int spanLeft = 0; // The part inside the window, as long as the ink there.
    int spanRight = 0;
    int row = 0; // Where that part is longest.
    int firstRow = 0;

    int Length() const { return right.x - left.x; }
    TPoint& End(Side side) { return side == Side::Left ? left : right; }
    // In 1024ths of a row per column.
    int Slope() const;
};

struct TLongRunTable {
    int centre = 0;             // The column around which the runs were sought.
    std::vector<TLongRun> runs; // From the top of the page down.
    int meanLength = 0;
    int minLineDistance = 0;
    int mainSpacing = 0;  // The most frequent distance between neighbours; 0 when none stands out.
    int smallSpacing = 0; // The smaller of the two most frequent distances; 0 unless both stand out.
};

// The raw candidates that cross the given column.
TLongRunTable ScanLongRuns(const TPageState& page, int centre);

// The first long run that begins in the given rows, in a narrow window right of the centre.
std::optional<TLongRun> FindLongRunNear(const TPageState& page, int centre, int row, int rowCount);

// Follows the ends along sloping and broken lines.
void ExtendLongRuns(const TPageState& page, TLongRunTable& table);

// Extends the candidates, drops the short, doubled and isolated ones, and estimates the line spacing.
void FilterLongRuns(const TPageState& page, TLongRunTable& table);

} // namespace notavio
