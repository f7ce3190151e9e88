#include "recognition/page/recog_system.h"

#include "recognition/page/staff_lines.h"

#include <cstdlib>
#include <utility>

namespace notavio {
namespace {

TRecogStaff MakeRecogStaff(const TStaffLines& lines, int key)
{
    const TStaffSample& first = lines.First();
    const int padding = first.lineCount < 4 ? (5 - first.lineCount) * lines.lineSpacing / 2 : 0;
    return {.box = {first.x, first.Top() - padding, lines.Last().x, first.Bottom() + padding},
            .key = key,
            .isOssia = lines.isOssia,
            .lineCount = first.lineCount,
            .lineSpacing = lines.lineSpacing};
}

bool IsNearer(const TRecogStaff& staff, const TRecogStaff* best, int y)
{
    return !best || std::abs(staff.MiddleRow() - y) < std::abs(best->MiddleRow() - y);
}

} // namespace

int TRecogStaff::YToStaffPos(int y) const
{
    const int rise = MiddleRow() - y;
    if (lineCount < 2 || box.bottom == box.top)
        return kMiddlePosition + rise * kPositionsPerSpace / std::max(lineSpacing, 1);
    const double positionsPerRow = static_cast<double>((lineCount - 1) * kPositionsPerSpace) / (box.bottom - box.top);
    return kMiddlePosition + static_cast<int>(positionsPerRow * rise);
}

void TRecogSystem::InsertStaff(int index, const TRecogStaff& staff)
{
    if (staves.empty())
        box = staff.box;
    box = {std::min(box.left, staff.box.left), std::min(box.top, staff.box.top), std::max(box.right, staff.box.right),
           std::max(box.bottom, staff.box.bottom)};
    staves.insert(staves.begin() + std::clamp(index, 0, StaffCount()), staff);
    for (TRecogStaff& each : staves)
        each.isLastInSystem = &each == &staves.back();
}

const TRecogStaff* TRecogSystem::FindNearestStaff(int y) const
{
    const TRecogStaff* nearest = nullptr;
    for (const TRecogStaff& staff : staves) {
        if (IsNearer(staff, nearest, y))
            nearest = &staff;
    }
    return nearest;
}

int TRecogSystemList::CountStaves() const
{
    int count = 0;
    for (const TRecogSystem& system : systems)
        count += system.StaffCount();
    return count;
}

const TRecogStaff* TRecogSystemList::GetStaff(int index) const
{
    for (const TRecogSystem& system : systems) {
        if (index >= 0 && index < system.StaffCount())
            return &system.staves[index];
        index -= system.StaffCount();
    }
    return nullptr;
}

TRecogStaff* TRecogSystemList::GetStaff(int index)
{
    return const_cast<TRecogStaff*>(std::as_const(*this).GetStaff(index));
}

int TRecogSystemList::NearestStaffKey(int y) const
{
    const TRecogStaff* nearest = nullptr;
    for (const TRecogSystem& system : systems) {
        const TRecogStaff* staff = system.FindNearestStaff(y);
        if (staff && IsNearer(*staff, nearest, y))
            nearest = staff;
    }
    return nearest ? nearest->key : 0;
}

int TRecogSystemList::StaffKeyBelow(int y) const
{
    int key = 0;
    for (const TRecogSystem& system : systems) {
        for (const TRecogStaff& staff : system.staves) {
            key = staff.key;
            if (!staff.isOssia && staff.box.bottom > y)
                return key;
        }
    }
    return key;
}

int TRecogSystemList::StaffKeyAbove(int y) const
{
    int key = -1;
    for (const TRecogSystem& system : systems) {
        for (const TRecogStaff& staff : system.staves) {
            if (!staff.isOssia && staff.box.bottom < y)
                key = staff.key;
        }
    }
    return key;
}

int TRecogSystemList::FirstStaffKeyBelow(int y) const
{
    for (const TRecogSystem& system : systems) {
        for (const TRecogStaff& staff : system.staves) {
            if (!staff.isOssia && staff.box.top > y)
                return &staff == &system.staves.front() ? staff.key : -1;
        }
    }
    return -1;
}

TRecogSystemList BuildSystemList(const std::vector<TStaffLines>& staves)
{
    TRecogSystemList list;
    for (const TStaffRange& range : ListSystems(staves)) {
        TRecogSystem& system = list.AddSystem();
        for (int index = range.first; index < range.end; ++index)
            system.AddStaff(MakeRecogStaff(staves[index], index));
    }
    return list;
}

} // namespace notavio
