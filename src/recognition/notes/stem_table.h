// The stems located on one staff, from right to left, together with the staff's measures.
#pragma once

#include "recognition/notes/loc_stem.h"
#include "recognition/notes/stave_params.h"

#include <span>
#include <vector>

namespace notavio {

class CStaffStemTable {
public:
    TStaveParams params;
    // Once beams exist, insert and remove through the locator, which keeps their references valid.
    std::vector<CLocStem> stems;

    int GetCount() const { return static_cast<int>(stems.size()); }
    // Throw CLocExc_BadNumStem for an index out of range.
    CLocStem& GetAt(int index);
    const CLocStem& GetAt(int index) const;

    // Where a stem with that left edge belongs: behind those with the same.
    int FindPlace(int left) const;
    void InsertSorted(const CLocStem& stem);

    // Throws CLocExc_BadStaveParams before the parameters are set.
    void LoadStems(std::span<const TRect> candidates);

    bool HasStemMarkAround(const TRect& rect) const;
};

// One table for each staff of the page.
using TStemTables = std::vector<CStaffStemTable>;

} // namespace notavio
