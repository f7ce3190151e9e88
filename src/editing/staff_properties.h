// The changes of the Staff properties dialog: visibility, line spacing, the kind of staff and bars per line, for one
// staff or more, over the whole part or part of it.

#pragma once

#include "base/progress.h"
#include "base/result.h"

#include <array>
#include <optional>
#include <vector>

namespace notavio {

class CMeasure;
class CPart;
class CUndoTransaction;

enum class StaffKindGroup { Notation, Percussion, Tablature };

// One kind of staff: its lines, the position word of its bottom line and the lines that it hides.
struct TStaffKind {
    const char* name;
    int lineCount;
    int reference;
    int hiddenLineMask;
    StaffKindGroup group;
};

const std::array<TStaffKind, 9>& GetStaffKinds();
// The first row with all four values, or nothing.
std::optional<int> FindStaffKind(int lineCount, int reference, int hiddenLineMask, StaffKindGroup group);

// What the changes reach: 0 all parts in all systems, 1 the entire part, 2 from the current line on, 3 the current
// line only. All but the first keep to the current staff.
enum class StaffScope { AllStaves, EntirePart, FromLine, Line };

struct TStaffPropertiesRequest {
    StaffScope scope = StaffScope::EntirePart;
    int staffIndex = 0;
    // The bars of the current line, and the staff's measures in it.
    int lineFirstBar = 0;
    int lineLastBar = 0;
    std::vector<CMeasure*> rowMeasures;
    std::optional<int> lineDistance; // The current row's, copied to the others.
    std::optional<bool> show;
    std::optional<int> staffKind;
    std::optional<int> barsPerLine;
    bool keepLines = false;
};

// The job of the dialog. A change that the staff cannot take fails it, and the caller takes it all back.
CStatus ApplyStaffProperties(CUndoTransaction& transaction, CPart& part, const TStaffPropertiesRequest& request,
                             IProgress& progress);

} // namespace notavio
