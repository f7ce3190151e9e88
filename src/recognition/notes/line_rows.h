// The staff lines and ledger lines that cross a narrow strip of the page, as where a head may stand. Page pixels.
#pragma once

#include "base/geometry.h"

#include <vector>

namespace notavio {

struct TStaffSample;
struct TStaveParams;

struct TLineRows {
    std::vector<int> rows; // From the top down. Where no ledger line is printed, the row at which it would lie.
    int topPosition = 0;   // The position code of the first row.
    int ledgerCount = 0;   // Those that are printed.
    TRect ledgerRect;      // Around them; empty without any.
};

// From one line to the next, rounded.
int LineDistance(const TStaffSample& lines);

// Ledger lines inside `exclusion`, such as the edges of a beam, are not counted.
TLineRows FindLineRows(const TRect& strip, const TStaffSample& lines, int maxRows, const TRect& exclusion,
                       const TStaveParams& params);

} // namespace notavio
