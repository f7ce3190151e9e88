// Systems that share their rows, with blank paper between them.
#include "recognition/staves/staff_refinement.h"

namespace notavio {
namespace {

struct TColumns {
    int left = 0;
    int right = 0;
};

TRect CommonArea(const TPageState& page, TStaffRange system)
{
    const TStaffLines& first = page.staves[system.first];
    const TStaffLines& last = page.staves[system.Last()];
    return page.runs.ClampRect({std::max(first.left, last.left),
                                std::ranges::min(first.samples, {}, &TStaffSample::Top).Top() - page.shortUnit,
                                std::min(first.right, last.right),
                                std::ranges::max(last.samples, {}, &TStaffSample::Bottom).Bottom() + page.shortUnit});
}

// The first columns in which no line runs through.
std::optional<TColumns> FindInterruption(const TPageState& page, const TRect& area)
{
    const int step = 4 * page.longUnit;
    int previousShortfall = 0;
    for (int left = area.left; left < area.right; left += step) {
        const TRect window{left, area.top, std::min(left + step, area.right), area.bottom};
        const int shortfall = window.Width() - page.runs.RowProjection(window).max;
        if (previousShortfall >= page.shortUnit && previousShortfall + shortfall >= 8 * page.shortUnit)
            return TColumns{left - step, shortfall >= page.shortUnit ? window.right : window.left};
        previousShortfall = shortfall;
    }
    return std::nullopt;
}

std::optional<TColumns> FindGap(const TPageState& page, const TRect& area, TColumns range)
{
    const TProfile columns = page.runs.ColumnProjection({range.left, area.top, area.right, area.bottom});
    const int peak = page.runs.ColumnProjection({range.left, area.top, range.right, area.bottom}).max;
    for (int x = range.left; x < range.right; ++x) {
        if (columns.At(x) != 0)
            continue;
        TColumns gap{x, x};
        while (gap.right < area.right && columns.At(gap.right) == 0)
            ++gap.right;

        // The right system begins at its opening stroke, behind any brace or name.
        const int strokeLimit = std::min(gap.right + 16 * page.shortUnit, area.right);
        int stroke = gap.right;
        while (stroke < strokeLimit && columns.At(stroke) <= peak * 3 / 4)
            ++stroke;
        if (stroke < strokeLimit) {
            while (stroke > gap.right && columns.At(stroke - 1) > peak / 2)
                --stroke;
            gap.right = stroke;
        }
        if (gap.right - gap.left >= 2 * page.shortUnit)
            return gap;
        x = gap.right;
    }
    return std::nullopt;
}

void SplitSystem(TPageState& page, TStaffRange system, TColumns gap)
{
    std::vector<TStaffLines> rightParts;
    for (int index = system.first; index < system.end; ++index) {
        TStaffLines& staff = page.staves[index];
        const bool isFirst = index == system.first;
        const bool isLast = index == system.Last();
        rightParts.push_back(staff.Part(gap.right, staff.right));
        rightParts.back().sideBySide = {.rightPart = true, .firstOfRight = isFirst, .lastOfRight = isLast};
        staff = staff.Part(staff.left, gap.left);
        staff.sideBySide = {.leftPart = true, .firstOfLeft = isFirst, .lastOfLeft = isLast};
    }
    page.staves.insert(page.staves.begin() + system.end, rightParts.begin(), rightParts.end());
}

} // namespace

void SplitSideBySideSystems(TPageState& page)
{
    const int minPart = 4 * page.longUnit;
    for (const TStaffRange& system : ListSystems(page.staves)) {
        const TRect area = CommonArea(page, system);
        const std::optional<TColumns> range = FindInterruption(page, area);
        const std::optional<TColumns> gap = range ? FindGap(page, area, *range) : std::nullopt;
        if (gap && gap->left - area.left >= minPart && area.right - gap->right >= minPart &&
            gap->right - gap->left >= 2 * page.longUnit) {
            SplitSystem(page, system, *gap);
            return;
        }
    }
}

} // namespace notavio
