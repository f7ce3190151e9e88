// Joins the beam pieces measured at the ends of the stems into the whole beams of a page, and ties the stems to them.
#pragma once

#include "recognition/notes/loc_beam.h"
#include "recognition/notes/stem_table.h"

#include <vector>

namespace notavio {

// The rows between two slanted edges, from one column to another. Page pixels.
struct TBeamBand {
    int left = 0;
    int leftTop = 0;
    int leftBottom = 0;
    int right = 0;
    int rightTop = 0;
    int rightBottom = 0;
};

class CLocMgrBeam {
public:
    explicit CLocMgrBeam(TStemTables& tables) : m_tables(tables) {}
    CLocMgrBeam(const CLocMgrBeam&) = delete;
    CLocMgrBeam& operator=(const CLocMgrBeam&) = delete;

    // From left to right over the whole page.
    const std::vector<CLocBeamPage>& Items() const { return m_beams; }
    int GetBeamCount() const { return static_cast<int>(m_beams.size()); }
    CLocStem& GetStem(const TStemRef& ref) const { return m_tables[ref.staff].GetAt(ref.stem); }

    // The analysis; once, after the ends of all stems were measured.
    void Sort();
    // After the heads are known: counts the lines at stems that meet their beam from the other side.
    void CountMinorityBeams();
    // Before the score is made: leaves only beams with two stems or more, and frees the stems of the others.
    void DropLoneBeams();

    // Follow a change in a stem table. With `isSplit` the stem at the index was cut in two, and its lower part stands
    // behind it; otherwise a new stem stands at the index.
    void RemoveStem(int staff, int stem);
    void InsertStem(int staff, int stem, bool isSplit);

    // What the page eraser blanks: the beam lines from each stem to the next.
    std::vector<TBeamBand> EraseBands() const;

private:
    TStemTables& m_tables;
    std::vector<CLocBeamPage> m_beams;
};

} // namespace notavio
