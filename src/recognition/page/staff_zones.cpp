#include "recognition/page/staff_zones.h"

#include "recognition/page/page_state.h"

namespace notavio {
namespace {

constexpr int kFewestLinesOfFullStaff = 4;

int MeanTop(const TStaffLines& staff, int left, int right)
{
    return (staff.GetLinesAt(left).Top() + staff.GetLinesAt(right).Top()) / 2;
}

int MeanBottom(const TStaffLines& staff, int left, int right)
{
    return (staff.GetLinesAt(left).Bottom() + staff.GetLinesAt(right).Bottom()) / 2;
}

int MiddleRow(const TStaffSample& first, const TStaffSample& last)
{
    return (first.Top() + first.Bottom() + last.Top() + last.Bottom()) / 4;
}

int ExtendedHeight(const TStaffSample& lines)
{
    return lines.Height() + (lines.lineCount < kFewestLinesOfFullStaff ? 2 * lines.spacing : 0);
}

// The outer zones reach two staff heights from the staff; all are then cut at the neighbours and the page.
TStaffZones MakeZones(const TPageState& page, int staffIndex, const TRect& staffZone, int middle, int height)
{
    const auto [left, top, right, bottom] = staffZone;
    const int half = height / 2;
    TStaffZones zones{{left, middle - half - 2 * height, right, middle - half},
                      staffZone,
                      {left, middle + half, right, middle + half + 2 * height}};

    const TStaffNeighbours neighbours = FindStaffNeighbours(page, staffIndex);
    if (neighbours.above) {
        const int limit = MeanBottom(*neighbours.above, left, right);
        const int gap = top + half - limit;
        zones.staff.top = std::max(top, limit + gap / 4);
        zones.above.top = std::max(zones.above.top, limit + height / 4);
    }
    if (neighbours.below) {
        const int limit = MeanTop(*neighbours.below, left, right);
        const int gap = limit - bottom;
        zones.staff.bottom = std::min(bottom, bottom - half + gap - gap / 4);
        zones.below.bottom = std::min(zones.below.bottom, limit - height / 4);
        zones.below.top = std::min(zones.below.top, zones.below.bottom);
    }
    return {page.runs.ClampRect(zones.above), page.runs.ClampRect(zones.staff), page.runs.ClampRect(zones.below)};
}

} // namespace

TStaffNeighbours FindStaffNeighbours(const TPageState& page, int staffIndex)
{
    const auto nearest = [&](int step, auto isPassed) -> const TStaffLines* {
        for (int index = staffIndex + step; index >= 0 && index < page.StaffCount(); index += step)
            if (!page.staves[index].isOssia && !isPassed(page.staves[index].sideBySide))
                return &page.staves[index];
        return nullptr;
    };
    const auto never = [](const TSideBySide&) { return false; };
    TStaffNeighbours neighbours{nearest(-1, never), nearest(1, never)};
    if (neighbours.above && neighbours.above->sideBySide.lastOfLeft)
        neighbours.above = nearest(-1, [](const TSideBySide& place) { return place.leftPart; });
    if (neighbours.below && neighbours.below->sideBySide.firstOfRight)
        neighbours.below = nearest(1, [](const TSideBySide& place) { return place.rightPart; });
    return neighbours;
}

TStaffZones GetStaffZones(const TPageState& page, int staffIndex)
{
    const TStaffLines& staff = page.staves[staffIndex];
    const TStaffSample& first = staff.First();
    const TStaffSample& last = staff.Last();
    const int height = (first.Height() + last.Height()) / 2;
    const TRect staffZone{staff.left, std::min(first.Top(), last.Top()) - height / 2, staff.right,
                          std::max(first.Bottom(), last.Bottom()) + height / 2};
    return MakeZones(page, staffIndex, staffZone, MiddleRow(first, last), height);
}

std::optional<TStaffZones> GetMeasureZones(const TPageState& page, int staffIndex, int measure)
{
    const TStaffLines& staff = page.staves[staffIndex];
    const std::vector<TBarlineRec>& barlines = page.barlines[staffIndex].records;
    const int count = static_cast<int>(barlines.size());
    if (measure < 0 || measure >= std::max(count, 1))
        return std::nullopt;

    // An ossia has the barlines of its staff, which is longer.
    const int start = std::max(staff.left, measure < count ? barlines[measure].MusicStart() : 0);
    const int end = measure + 1 < count ? std::min(staff.right, barlines[measure + 1].left) : staff.right;
    const int left = start + page.shortUnit;
    const int right = end - page.shortUnit;
    if (staff.right - start <= staff.lineSpacing || left >= right)
        return std::nullopt;

    const TStaffSample first = staff.GetLinesAt(left);
    const TStaffSample last = staff.GetLinesAt(right);
    const int height = (ExtendedHeight(first) + ExtendedHeight(last)) / 2;
    const int middle = MiddleRow(first, last);
    return MakeZones(page, staffIndex, {left, middle - height, right, middle + height}, middle, height);
}

std::vector<TStaffZones> ListMeasureZones(const TPageState& page, int staffIndex)
{
    std::vector<TStaffZones> measures;
    for (int measure = 0; measure < std::max(page.barlines[staffIndex].Size(), 1); ++measure)
        if (const std::optional<TStaffZones> zones = GetMeasureZones(page, staffIndex, measure))
            measures.push_back(*zones);
    return measures;
}

} // namespace notavio
