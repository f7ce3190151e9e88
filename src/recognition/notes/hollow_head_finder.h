// Finds hollow note heads, as of whole notes, in a box of ink that stands free of any stem. A box may hold a chord:
// it is cut into head-sized slices, each slice is fitted to its ink and tested by the size of the head and of its
// hole, and around each head that passes the neighbours of a chord are looked for. Page pixels; s is the line
// spacing of the staff.
#pragma once

#include "base/geometry.h"
#include "recognition/notes/staff_stem_lists.h"

#include <vector>

namespace notavio {

class CRunLengthImage;
struct TPageState;
struct TStaffLines;
struct TStaveParams;

class CHollowHeadFinder {
public:
    static constexpr int kMaxStaves = 36;
    static constexpr int kMaxHeads = 10;

    explicit CHollowHeadFinder(const TPageState& page);

    // True when the box holds at least one head.
    bool FindHeads(const TRect& box, int staff, const TStaveParams& params);
    const std::vector<TFoundHead>& Heads() const { return m_heads; }
    int GetCount() const { return static_cast<int>(m_heads.size()); }

private:
    struct THole {
        int width = 0;
        int height = 0;
        int meanWidth = 0;
        double roughness = 0;
    };

    bool CheckHead(TRect box);
    void AddNeighbours(const TRect& head);
    bool AdjustBox(TRect& box) const;
    void TrimRows(TRect& box) const;
    void FitColumns(TRect& box) const;
    void ExtendShort(TRect& box) const;
    bool TestHead(const TRect& box);
    void FindLineThrough(const TRect& box);
    bool MeasureHole(const TRect& box, THole& hole) const;
    THole HoleRows(const TRect& box) const;
    void HoleColumns(const TRect& box, THole& hole) const;
    int CountCrossings(const TRect& box) const;
    int PositionCode(const TRect& box) const;
    bool CheckLedgerLines(const TRect& box, int code) const;
    int ColumnHeight(int x, int row) const;

    const TPageState& m_page;
    const CRunLengthImage& m_runs;
    const TStaffLines* m_staff = nullptr;
    const TStaveParams* m_params = nullptr;
    double m_s = 0;
    bool m_lineThrough = false;
    int m_lineRow = 0;
    int m_accepted = 0; // Over the whole scan: they set the width of narrow boxes.
    double m_meanHeight = 0;
    double m_meanWidth = 0;
    std::vector<TFoundHead> m_heads;
};

} // namespace notavio
