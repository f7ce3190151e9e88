// Collects the heads without a stem that are found once the other symbols are erased, and makes chords of those that
// stand above one another.
#pragma once

#include "recognition/notes/loc_stem.h"

#include <span>
#include <vector>

namespace notavio {

struct TPageState;

struct TFoundHead {
    TRect rect;
    int position = 0;
};

class CStaffStemLists {
public:
    explicit CStaffStemLists(TPageState& page);

    bool AddNoteHeads(int staff, std::span<const TFoundHead> heads);
    bool IsEmpty() const;

    // Finds the accidentals, dots and marks of each chord and stores it in its staff's stem table. The page's runs must
    // show the page as it was before erasing.
    void Commit();

private:
    int CountHeadLedgers(const TFoundHead& head, int staff) const;
    void CompleteChord(CLocStem& chord, const TStaveParams& params) const;

    TPageState& m_page;
    std::vector<std::vector<CLocStem>> m_chords; // For each staff.
};

} // namespace notavio
