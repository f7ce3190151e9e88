#include "recognition/barlines/stroke_surroundings.h"

namespace notavio {

int CStrokeSurroundings::MostColumnInk(int margin, int top, int bottom) const
{
    return m_page.runs.ColumnProjection({m_box.left - margin, top, m_box.right + margin, bottom}).max;
}

bool CStrokeSurroundings::HasBlankRow(int margin, int top, int bottom) const
{
    return m_page.runs.RowProjection({m_box.left - margin, top, m_box.right + margin, bottom}).min == 0;
}

TSideInk CStrokeSurroundings::Sides(int reach, int top, int bottom) const
{
    const TProfile left = m_page.runs.ColumnProjection({m_box.left - reach, top, m_box.left, bottom});
    const TProfile right = m_page.runs.ColumnProjection({m_box.right, top, m_box.right + reach, bottom});
    return {left.min, right.min, std::max(left.max, right.max), MostColumnInk(0, top, bottom)};
}

bool CStrokeSurroundings::EndsAbove() const
{
    return HasBlankRowBeyondStaff(m_box.top - 8 * m_page.shortUnit, m_box.top + m_page.shortUnit);
}

bool CStrokeSurroundings::EndsBelow() const
{
    return HasBlankRowBeyondStaff(m_box.bottom - m_page.shortUnit, m_box.bottom + 8 * m_page.shortUnit);
}

bool CStrokeSurroundings::HasBlankRowBeyondStaff(int top, int bottom) const
{
    const int unit = m_page.shortUnit;
    return m_page.runs.RowProjection({m_box.left - unit, top, m_box.right + std::max(2, unit / 2), bottom}).min == 0;
}

bool CStrokeSurroundings::RunsOnBeyondStaff() const
{
    const int reach = m_page.shortUnit + m_staff.lineSpacing;
    const int longerEnd =
        std::max(MostColumnInk(0, m_box.top - reach, m_box.top), MostColumnInk(0, m_box.bottom, m_box.bottom + reach));
    return reach - longerEnd <= m_page.shortUnit;
}

bool CStrokeSurroundings::StandsOutInUpperHalf(int allowedDifference) const
{
    const TSideInk sides = Sides(m_page.shortUnit, m_box.top, Middle());
    return sides.Difference() <= allowedDifference && sides.Contrast() >= 2 * m_page.shortUnit;
}

bool CStrokeSurroundings::StandsOutInLowerHalf() const
{
    const TSideInk sides = Sides(m_page.shortUnit, Middle(), m_box.bottom);
    return sides.Difference() <= m_staff.lineInk / 2 && sides.Contrast() > m_staff.lineInk / 2;
}

bool CStrokeSurroundings::ReachesOuterQuarters() const
{
    const int unit = m_page.shortUnit;
    const int quarter = m_box.Height() / 4;
    const auto standsOut = [&](int top) {
        return m_page.runs.ColumnProjection({m_box.left - unit / 2, top, m_box.right + unit / 2, top + quarter})
                   .Spread() >= unit;
    };
    return standsOut(m_box.top) && standsOut(m_box.bottom - quarter);
}

bool CStrokeSurroundings::IsTallEnoughForStaffEnd() const
{
    return MostColumnInk(m_page.shortUnit / 2, m_box.top, m_box.bottom) >
           m_staff.lineInk + m_staff.lineInk / 2 + m_staff.lineSpacing;
}

bool CStrokeSurroundings::HasInkOnOneSide(const TSideInk& sides) const
{
    const int unit = m_page.shortUnit;
    return sides.Difference() > unit + unit / 2 && sides.Darker() > m_staff.lineInk - sides.Difference() / 4 - unit;
}

} // namespace notavio
