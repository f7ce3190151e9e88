// The systems and staves of a page as plain boxes in page pixels: what the score is built from, and what text and
// other signs between the staves are assigned to.
#pragma once

#include "base/geometry.h"

#include <vector>

namespace notavio {

struct TStaffLines;

struct TRecogStaff {
    static constexpr int kMiddlePosition = 0x800400;
    static constexpr int kPositionsPerSpace = 512;

    TRect box;    // From the top line to the bottom line; as high as five lines on a staff of fewer than four.
    int key = -1; // The page staff index, under which the staff's symbols are filed.
    bool isOssia = false;
    int lineCount = 0;
    int lineSpacing = 0;
    bool isLastInSystem = false;
    int lyricLineCount = 0; // The lyric lines read under the staff so far, and the row of the latest.
    int lastLyricRow = 0;

    int MiddleRow() const { return (box.top + box.bottom) / 2; }
    bool IsLastInSystem() const { return isLastInSystem; }
    // The vertical position in the score of a page row; higher on the page is greater.
    int YToStaffPos(int y) const;
};

struct TRecogSystem {
    TRect box;
    std::vector<TRecogStaff> staves; // Top to bottom.

    int StaffCount() const { return static_cast<int>(staves.size()); }
    void AddStaff(const TRecogStaff& staff) { InsertStaff(StaffCount(), staff); }
    void InsertStaff(int index, const TRecogStaff& staff);
    const TRecogStaff* FindNearestStaff(int y) const;
};

struct TRecogSystemList {
    std::vector<TRecogSystem> systems; // Top to bottom.

    TRecogSystem& AddSystem() { return systems.emplace_back(); }
    int CountStaves() const;
    // Counted through all systems; null when there is no such staff.
    TRecogStaff* GetStaff(int index);
    const TRecogStaff* GetStaff(int index) const;

    // The staff whose middle is nearest to the row; 0 on a page without staves.
    int NearestStaffKey(int y) const;
    // The next three pass over ossias.
    // The first staff that ends below the row, or else the last staff of the page.
    int StaffKeyBelow(int y) const;
    // The last staff that ends above the row, or -1.
    int StaffKeyAbove(int y) const;
    // The first staff that begins below the row if it opens a system, or else -1.
    int FirstStaffKeyBelow(int y) const;
};

TRecogSystemList BuildSystemList(const std::vector<TStaffLines>& staves);

} // namespace notavio
