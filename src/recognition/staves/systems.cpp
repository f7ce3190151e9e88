#include "recognition/staves/systems.h"

#include <utility>

namespace notavio {
namespace {

TProfile ProjectColumns(const TPageState& page, int x, int reach, int top, int bottom)
{
    return page.runs.ColumnProjection(page.runs.ClampRect({x - reach, top, x + reach, bottom}));
}

void FindLeftStroke(const TPageState& page, TStaffLines& staff)
{
    const int spacing = staff.lineSpacing;
    const int strokeInk = 2 * spacing + 2 * spacing / 4;
    const int joiningInk = 4 * spacing;
    const TStaffSample first = staff.First();

    const TProfile upper = ProjectColumns(page, first.x, spacing, first.Top() - 2 * spacing, first.Row(3));
    staff.strokeAtLeft = upper.max >= strokeInk;
    if (staff.strokeAtLeft)
        staff.SetLeft(std::max(0, upper.LastIndexAtLeast(strokeInk) - page.shortUnit));
    else
        staff.left = std::max(0, upper.LastIndexBelow(std::max(page.shortUnit, 2)));

    const TProfile lower = ProjectColumns(page, staff.left, spacing, first.Row(1), first.Bottom() + 2 * spacing);
    if (lower.max > joiningInk && !staff.strokeAtLeft)
        staff.SetLeft(std::max(0, lower.LastIndexAtLeast(joiningInk) - page.shortUnit));
}

struct TJoiningStroke {
    int x = 0; // A short unit left of the stroke's right edge, which is where a staff is taken to begin.
    int height = 0;
};

// A thin stroke that leans, or a brace without a stroke, fills no single column. It does leave a path of ink down the
// gap that moves by at most one column in each row.
bool HasPathOfInk(const TPageState& page, const TRect& gap)
{
    const bool isScanBorder = page.runs.CountColumnInk(gap.left, gap.top, gap.bottom) > gap.Height() / 2;
    if (gap.IsEmpty() || isScanBorder)
        return false;
    std::vector<int> inkOnBestPath(gap.Width() + 2);
    for (int row = gap.top; row < gap.bottom; ++row) {
        for (int index = 1, aboveLeft = 0; index <= gap.Width(); ++index) {
            const int above = std::max({aboveLeft, inkOnBestPath[index], inkOnBestPath[index + 1]});
            aboveLeft = std::exchange(inkOnBestPath[index], above + page.runs.IsInk(gap.left + index - 1, row));
        }
    }
    return std::ranges::max(inkOnBestPath) > gap.Height() * 7 / 8;
}

std::optional<TJoiningStroke> FindJoiningStroke(const TPageState& page, const TStaffLines& upper,
                                                const TStaffLines& lower)
{
    const int unit = page.shortUnit;
    const int reach = 2 * std::max(upper.lineSpacing, lower.lineSpacing);
    const auto [outerLeft, innerLeft] = std::minmax(upper.left, lower.left);
    const int inset = std::max(0, lower.First().Top() - upper.First().Bottom() - reach) / 4;
    const TRect gap = page.runs.ClampRect({std::max(unit, outerLeft - reach), upper.First().Bottom() + inset,
                                           innerLeft + reach, lower.First().Top() - inset});
    const int height = gap.Height();
    const TProfile columns = page.runs.ColumnProjection(gap);
    const auto strokeWith = [&](int ink) { return columns.LastIndexAtLeast(ink) - unit; };

    int x = strokeWith(height / 2 + height / 4);
    if (columns.max <= height / 2 + height / 8 || x <= gap.left + unit || x - gap.left >= 4 * height) {
        const bool isJoined =
            innerLeft - outerLeft < reach && HasPathOfInk(page, {gap.left, gap.top, innerLeft + 2 * unit, gap.bottom});
        return isJoined ? std::optional(TJoiningStroke{innerLeft, height}) : std::nullopt;
    }

    if (innerLeft < x - 2 * unit) {
        if (const int fuller = strokeWith(7 * height / 8); fuller > gap.left + 2 * unit)
            x = fuller;
    } else if (outerLeft > x + 2 * unit) {
        if (const int fainter = strokeWith(height / 2); fainter < gap.right - 2 * unit)
            x = fainter;
    }
    return TJoiningStroke{x, height};
}

// On a slanted page the stroke meets the staff a little to one side of where it crosses the gap.
int FitLeftEndToStroke(const TPageState& page, TStaffLines& staff, int x, int top, int bottom)
{
    const int spacing = staff.lineSpacing;
    const int fitted = ProjectColumns(page, x, spacing / 2, top, bottom).LastIndexAtLeast(3 * spacing) - page.shortUnit;
    if (fitted >= 0 && std::abs(fitted - staff.left) < 2 * page.shortUnit)
        staff.SetLeft(fitted);
    return fitted;
}

void JoinStaves(const TPageState& page, TStaffLines& upper, TStaffLines& lower, TJoiningStroke stroke)
{
    upper.system.below = lower.system.above = true;
    if (std::max(upper.left, lower.left) - stroke.x > (stroke.height + 4) / 8)
        upper.detachedStroke.below = lower.detachedStroke.above = true;
    upper.SetLeft(stroke.x);
    lower.SetLeft(stroke.x);

    const int x =
        FitLeftEndToStroke(page, upper, stroke.x, upper.First().Row(2), upper.First().Bottom() + 2 * upper.lineSpacing);
    FitLeftEndToStroke(page, lower, x, lower.First().Top() - 2 * lower.lineSpacing, lower.First().Row(2));
}

void LinkLeftEnds(TPageState& page)
{
    const int tolerance = std::max(4, 2 * page.shortUnit);
    std::vector<int> strokesAbove; // Those of the system so far.
    for (int index = 1; index < page.StaffCount(); ++index) {
        const auto stroke = FindJoiningStroke(page, page.staves[index - 1], page.staves[index]);
        if (!stroke) {
            strokesAbove.clear();
            continue;
        }
        JoinStaves(page, page.staves[index - 1], page.staves[index], *stroke);

        const auto recent = std::span(strokesAbove).last(std::min<size_t>(strokesAbove.size(), 2));
        const auto differs = [&](int x) { return std::abs(x - stroke->x) > tolerance; };
        if (!recent.empty() && std::ranges::all_of(recent, differs)) {
            if (TStaffLines& above = page.staves[index - 2]; above.left >= stroke->x - 2 * page.shortUnit) {
                above.SetLeft(stroke->x);
                above.detachedStroke = {.above = true};
            }
        }
        strokesAbove.push_back(stroke->x);
    }
}

} // namespace

void GetSystems(TPageState& page)
{
    for (TStaffLines& staff : page.staves)
        FindLeftStroke(page, staff);
    LinkLeftEnds(page);
    LinkRightEnds(page);
}

} // namespace notavio
