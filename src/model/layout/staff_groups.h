// Reads the staves' bracketing values as groups.
#pragma once

#include <vector>

namespace notavio {

class CSystemManager;

constexpr int kNoGroup = -1;

// For each staff of a part, the index of the first staff of its group, or kNoGroup. The kind of group is one of the
// shifts in staff.h. An ossia staff belongs to a group that surrounds it.
std::vector<int> ListStaffGroups(const CSystemManager& grid, int kindShift);

} // namespace notavio
