// Grouping the staff builder's lines into staves by their common ends.
#pragma once

#include "recognition/page/staff_lines.h"
#include "recognition/staves/builder_lines.h"

#include <list>

namespace notavio {

// A staff and its lines refer to each other. A staff that has been given up has no lines.
struct TBuilderStaff {
    TRect rect;
    std::vector<TBuilderLine*> lines; // Ordered by mean row.
    int rank = 0;                     // The number of staves that lie wholly above.
    int group = 0;                    // Staves below each other with the same ends.
    TSideBySide sideBySide;

    int LineCount() const { return static_cast<int>(lines.size()); }
    // Takes the line from any staff that it is in.
    void AddLine(TBuilderLine& line);
    // Cuts the lines to the rectangle, and drops those that lie outside.
    void SetRect(const TRect& bounds);
    void Clear();

    // Gaps are the distances between neighbouring lines; these need two lines.
    int GapBelow(int line) const { return lines[line + 1]->meanRow - lines[line]->meanRow; }
    int SmallestGap() const;
    int LineAboveLargestGap() const;
    int LargestGap() const { return GapBelow(LineAboveLargestGap()); }
    int MeanGap() const;
};

class CStaffBuilder {
public:
    CStaffBuilder(std::vector<TBuilderLine> lines, const TRect& musicArea);
    CStaffBuilder(const CStaffBuilder&) = delete;

    // False when no staff has five lines or more.
    bool Build();
    std::list<TBuilderStaff>& Staves() { return m_staves; }

private:
    void GroupLinesIntoStaves();
    bool TryToJoin(TBuilderStaff& staff, TBuilderLine& line);
    void SplitStaves();
    bool FilterStaves();
    void DropWidelySpacedStaves();
    void CompleteStaves();
    bool FillLargestGap(TBuilderStaff& staff);
    bool AddOuterLine(TBuilderStaff& staff);
    TBuilderLine* FindLineAt(const TRect& staffRect, int row, int maxDistance);
    void MergeStackedStaves();
    void RemoveEmptyStaves();

    std::vector<TBuilderLine> m_lines;
    std::list<TBuilderStaff> m_staves;
    const TRect m_area;
};

} // namespace notavio
