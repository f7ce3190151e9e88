// Which measures a transposition works on, and the key and clef with which the range begins.

#pragma once

#include "model/score/notation_kinds.h"

#include <vector>

namespace notavio {

class CMeasure;
class CPart;

enum class TransposeRangeKind { EntireScore, SelectedArea, Measures };

struct TTransposeRange {
    TransposeRangeKind kind = TransposeRangeKind::EntireScore;
    // Bar numbers as they are printed; a number that no bar has stands for the first or the last bar.
    int fromBar = 1;
    int throughBar = 1;
    int staff = -1; // An index of the part's staves, or -1 for all of them.
};

struct TRangeStart {
    int key = 0; // In fifths, negative for flats.
    ClefKind clef = ClefKind::Treble;
};

// The measures of the part that are selected, or hold a selected symbol, by staff and then by bar.
std::vector<CMeasure*> CollectSelectedMeasures(const CPart& part);

std::vector<CMeasure*> GetRangeMeasures(const CPart& part, const TTransposeRange& range,
                                        const std::vector<CMeasure*>& selected);

// From the first selected measure, else from the hint, else from the part's first measure.
TRangeStart FindRangeStart(const CPart& part, const std::vector<CMeasure*>& selected, const CMeasure* hint);

} // namespace notavio
