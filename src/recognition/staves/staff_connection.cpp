#include "recognition/staves/staff_connection.h"

namespace notavio {
namespace {

// The columns on either side of a stroke.
struct TStrokeSides {
    int left = 0;
    int right = 0;
};

TStrokeSides LocateDarkestStroke(const TProfile& columns)
{
    const int middle = columns.origin + columns.Size() / 2;
    int peak = middle;
    for (int distance = 0; distance <= columns.Size() / 2 && columns.At(peak) < columns.max; ++distance)
        peak = columns.At(middle + distance) == columns.max ? middle + distance : middle - distance;

    const int level = std::max(1, (columns.max + columns.mean + 1) >> 1);
    TStrokeSides sides{peak - 1, peak + 1};
    while (columns.At(sides.left) >= level)
        --sides.left;
    while (columns.At(sides.right) >= level)
        ++sides.right;
    return sides;
}

bool IsAtStaffEnd(const TPageState& page, const TStaffLines& staff, TStrokeSides sides)
{
    const int tolerance = page.shortUnit + (page.shortUnit >> 1);
    return std::ranges::any_of(std::array{sides.left, sides.right, (sides.left + sides.right + 1) >> 1}, [&](int x) {
        return std::abs(x - staff.right) <= tolerance + page.shortUnit || std::abs(x - staff.left) <= tolerance;
    });
}

// The ink of the lightest column within reach on either side.
std::pair<int, int> InkBeside(const TPageState& page, TStrokeSides sides, int reach, int top, int bottom)
{
    return {page.runs.ColumnProjection(page.runs.ClampRect({sides.left - reach, top, sides.left, bottom})).min,
            page.runs.ColumnProjection(page.runs.ClampRect({sides.right, top, sides.right + reach, bottom})).min};
}

bool StandsFree(const TPageState& page, TStrokeSides sides, int top, int bottom, int margin)
{
    const auto [left, right] = InkBeside(page, sides, 4 * page.shortUnit, top, bottom);
    const int stroke = page.runs.ColumnProjection({sides.left, top, sides.right, bottom}).max;
    return std::abs(left - right) <= margin && stroke - std::max(left, right) > margin;
}

} // namespace

Connection TestStaffConnection(const TPageState& page, const TStaffLines& staff, const TRect& window, int extraInk)
{
    const int unit = page.shortUnit;
    const int spacing = staff.lineSpacing;
    const TStrokeSides sides = LocateDarkestStroke(page.runs.ColumnProjection(window));
    if (IsAtStaffEnd(page, staff, sides))
        return Connection::Connected;

    const auto [left, right] = InkBeside(page, sides, 2 * unit, window.top + unit, window.bottom - unit);
    const int darker = std::max(left, right);
    const int difference = std::abs(left - right);
    if (darker > std::max(spacing, staff.lineInk) + unit && difference > (unit + 1) >> 1)
        return darker >= spacing + ((spacing + 2) >> 2) ? Connection::BesideHeavyInk : Connection::BesideInk;

    if (std::max(unit, std::min(left, right)) <= difference) {
        if (std::abs(sides.right - staff.right) <= 2 * unit) {
            const TRect stroke{sides.left - (unit >> 1), window.top, sides.right + (unit >> 1), window.bottom};
            const bool isTall = page.runs.ColumnProjection(stroke).max > spacing + (spacing >> 1) + extraInk;
            return isTall ? Connection::Connected : Connection::None;
        }
        if (difference > unit + (unit >> 1) && darker > spacing - (difference >> 2) - unit)
            return Connection::None;
    }

    const int middle = (window.top + window.bottom) >> 1;
    const bool standsFree = StandsFree(page, sides, window.top, middle, spacing >> 1) &&
                            StandsFree(page, sides, middle, window.bottom, spacing >> 1);
    return standsFree ? Connection::Connected : Connection::None;
}

} // namespace notavio
