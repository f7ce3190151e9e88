#include "model/layout/staff_groups.h"

#include "model/score/system_manager.h"

namespace notavio {

std::vector<int> ListStaffGroups(const CSystemManager& grid, int kindShift)
{
    std::vector<int> groups;
    int open = kNoGroup;
    std::size_t afterLastMain = 0;
    for (const auto& staff : grid.GetStaves()) {
        if (staff->IsOssia()) {
            groups.push_back(kNoGroup);
            continue;
        }
        const int bits = staff->GetBracketing() >> kindShift;
        if (!(bits & bracketing::kMember))
            open = kNoGroup;
        else if (open == kNoGroup || (bits & bracketing::kFirst))
            open = staff->GetIndex();
        else
            std::fill(groups.begin() + static_cast<std::ptrdiff_t>(afterLastMain), groups.end(), open);
        groups.push_back(open);
        afterLastMain = groups.size();
        if (bits & bracketing::kLast)
            open = kNoGroup;
    }
    return groups;
}

} // namespace notavio
