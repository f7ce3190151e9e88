#include "recognition/barlines/barline_column.h"

#include "recognition/barlines/stroke_surroundings.h"

namespace notavio {
namespace {

bool CompareBarlineSides(const TPageState& page, const TStaffLines& staff, const CStrokeSurroundings& around)
{
    const int unit = page.shortUnit;
    const TRect& box = around.Box();
    const TSideInk sides = around.Sides(2 * unit, box.top + unit, box.bottom - unit);
    const bool isDarkerThanLines = sides.Darker() > staff.lineInk;
    if (isDarkerThanLines && (sides.Darker() < staff.lineInk + (staff.lineInk + 1) / 2 || sides.Difference() < unit))
        return false;
    if (sides.Difference() >= unit && around.IsAtStaffEnd())
        return around.IsTallEnoughForStaffEnd();
    if (around.HasInkOnOneSide(sides))
        return false;

    const int height = around.MostColumnInk(0, box.top - 2 * unit, box.bottom + 2 * unit);
    const bool isStaffHigh = std::abs(height - 4 * staff.lineSpacing) <= unit;
    return around.StandsOutInUpperHalf((isStaffHigh ? 3 : 2) * unit) && around.StandsOutInLowerHalf();
}

} // namespace

bool TestBarlineSurroundings(const TPageState& page, const TStaffLines& staff, const TRect& box)
{
    const CStrokeSurroundings around(page, staff, box);
    if (!around.EndsAbove() || !around.EndsBelow())
        return false;
    if (!IsFinelyScanned(page))
        return true;
    if (around.RunsOnBeyondStaff() || !CompareBarlineSides(page, staff, around))
        return false;

    const int unit = page.shortUnit;
    const int spacing = staff.lineSpacing;
    const int split = around.Middle() + spacing / 2;
    const bool hasHeadAbove =
        around.Sides(unit, box.top - spacing, split).Difference() > staff.lineInk + staff.lineInk / 2 &&
        !around.HasBlankRow(unit, box.top - spacing / 2, box.top + unit);
    const bool hasHeadBelow = around.Sides(unit, split, box.bottom + spacing).Difference() > unit &&
                              !around.HasBlankRow(unit, box.bottom, box.bottom + spacing);
    return !hasHeadAbove && !hasHeadBelow && around.ReachesOuterQuarters();
}

bool CBarlineEnds::RunsOnAbove() const
{
    return IsCleanThroughout(m_spacing, 0);
}

bool CBarlineEnds::RunsOnBelow() const
{
    return IsCleanThroughout(0, m_spacing);
}

bool CBarlineEnds::EndsRightly() const
{
    return EndsCleanly() ||
           ((m_staff.barlines.above || EndsAcceptably(Up)) && (m_staff.barlines.below || EndsAcceptably(Down)));
}

bool CBarlineEnds::IsTallButRagged() const
{
    const TProfile columns = Columns(0, 0);
    return columns.max > m_box.Height() - 2 * m_unit &&
           !IsCleanBarStroke(m_page, columns, m_staff.lineInk + m_staff.lineInk / 4);
}

bool CBarlineEnds::IsFaint() const
{
    const int ink = m_page.runs.ColumnProjection(m_box.Inflated(m_unit, 0)).max;
    return IsFinelyScanned(m_page) && ink <= (m_staff.lineInk + 2 * m_spacing) * m_staff.LineCount() / 5;
}

TProfile CBarlineEnds::Columns(int above, int below) const
{
    return m_page.runs.ColumnProjection(
        {m_box.left - m_spacing / 2, m_box.top - above, m_box.right + m_spacing / 2, m_box.bottom + below});
}

bool CBarlineEnds::IsCleanThroughout(int above, int below) const
{
    const TProfile columns = Columns(above, below);
    return columns.max > above + m_box.Height() + below - m_unit - m_unit / 2 &&
           (m_isExcused || IsCleanBarStroke(m_page, columns, m_staff.lineInk + m_staff.lineInk / 4));
}

// The rows between two distances from the stroke's end, and its columns with a margin.
TRect CBarlineEnds::Beyond(Direction direction, int from, int to, int margin) const
{
    const int end = direction == Up ? m_box.top : m_box.bottom;
    return TRect{m_box.left - margin, end + direction * from, m_box.right + margin, end + direction * to}.Normalized();
}

bool CBarlineEnds::IsBlankBeyond(Direction direction) const
{
    return m_page.runs.ColumnProjection(Beyond(direction, m_unit, m_unit + m_spacing, m_spacing / 2)).max < m_unit;
}

bool CBarlineEnds::EndsCleanly() const
{
    const TStaffLinks joined = m_staff.barlines;
    if (joined.above && joined.below)
        return IsCleanThroughout(m_spacing + m_unit, m_spacing + m_unit);
    if (joined.above)
        return IsBlankBeyond(Down) && IsCleanThroughout(m_spacing, 0);
    if (joined.below)
        return IsBlankBeyond(Up) && IsCleanThroughout(0, m_spacing);
    return IsBlankBeyond(Up) && IsBlankBeyond(Down) && IsCleanThroughout(m_unit, m_unit);
}

// At an end where the stroke should stop, something may touch it; it has to be a barline at its other end then.
bool CBarlineEnds::EndsAcceptably(Direction direction) const
{
    const CRunLengthImage& runs = m_page.runs;
    if (!IsFinelyScanned(m_page))
        return runs.RowProjection(Beyond(direction, 0, 2 * m_unit, m_spacing)).min == 0 ||
               runs.ColumnProjection(Beyond(direction, m_unit, m_unit + 2 * m_spacing, m_unit)).max <= m_spacing / 2;

    const auto inkShare = [&](int from, int to) {
        return double(runs.ColumnProjection(Beyond(direction, from, to, m_unit)).max) / (to - from);
    };
    const bool runsOn = inkShare(0, m_spacing) > 0.5 && inkShare(m_unit, m_unit + 2 * m_spacing) > 0.5 &&
                        inkShare(m_unit, m_unit + 4 * m_spacing) > 0.5 &&
                        runs.RowProjection(Beyond(direction, -2 * m_unit, 2 * m_unit, m_spacing)).min > 0;
    if (!runsOn) {
        const bool isJoinedAtOtherEnd = direction == Up ? m_staff.barlines.below : m_staff.barlines.above;
        return !isJoinedAtOtherEnd || inkShare(-m_box.Height() - 3 * m_spacing, -m_spacing) >= 5.0 / 8;
    }

    const TRect tall = m_box.Inflated(2 * m_unit, m_spacing / 2);
    const int middle = m_box.Center().x;
    const int leftInk = runs.ColumnProjection({tall.left, tall.top, middle, tall.bottom}).min;
    const int rightInk = runs.ColumnProjection({middle, tall.top, tall.right, tall.bottom}).min;
    return std::abs(leftInk - rightInk) <= 4 * m_unit && inkShare(-m_box.Height() - 4 * m_spacing, m_unit) >= 15.0 / 16;
}

} // namespace notavio
