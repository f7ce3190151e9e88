// Repeat dots: two small blots in the middle spaces, on the outer side of a pair of strokes.

#include "recognition/barlines/barline_steps.h"

namespace notavio {
namespace {

enum Side { Left = -1, Right = 1 };

class CDotSearch {
public:
    CDotSearch(const TPageState& page, const TStaffLines& staff, const TBarlineRec& stroke, Side side)
        : m_runs(page.runs),
          m_unit(page.shortUnit),
          m_side(side),
          m_start((side == Right ? stroke.right : stroke.left) + side * std::max(1, m_unit - m_unit / 4)),
          m_lines(staff.GetLinesAt(m_start)),
          m_dotInk(std::min({staff.lineInk / 2, m_unit + m_unit / 2, staff.lineSpacing / 4}))
    {
    }

    bool Run() const
    {
        const int firstSpace = (m_lines.lineCount - 1) / 2 - 1;
        if (firstSpace < 0)
            return false;
        const int reach = std::max(2 * m_unit, m_unit + m_unit / 2 + DistanceToInk());
        const int height = m_lines.Height();
        if (m_runs.ColumnProjection(Window(reach, m_lines.Top(), m_lines.Bottom())).max > height - height / 4)
            return false; // another stroke

        // The spaces of a staff with an even number of lines have a middle one, which stays empty.
        const int secondSpace = m_lines.lineCount - 2 - firstSpace;
        for (int space = 0; space + 1 < m_lines.lineCount; ++space)
            if (space == firstSpace || space == secondSpace ? !HoldsDot(space, reach) : HoldsBlot(space, reach))
                return false;
        return true;
    }

private:
    TRect Window(int reach, int top, int bottom) const
    {
        return TRect{m_start, top, m_start + m_side * reach, bottom}.Normalized();
    }

    // To the first column that is darker than its surroundings.
    int DistanceToInk() const
    {
        const int limit = 5 * m_unit;
        const TProfile columns = m_runs.ColumnProjection(Window(limit, m_lines.Top(), m_lines.Bottom()));
        int distance = 1;
        while (distance < limit && columns.At(m_start + m_side * distance) <= columns.mean)
            ++distance;
        return distance;
    }

    TRect SpaceWindow(int space, int reach) const
    {
        const int top = m_lines.Row(space);
        const int bottom = m_lines.Row(space + 1);
        const int inset = std::min(m_unit + m_unit / 2, (bottom - top - m_unit) / 2);
        return Window(reach, top + inset, bottom - inset);
    }

    bool HoldsBlot(int space, int reach) const
    {
        const TRect window = SpaceWindow(space, reach);
        return m_runs.ColumnProjection(window).max >= m_dotInk && m_runs.RowProjection(window).max >= m_dotInk;
    }

    // A note head or a digit has as much ink there, but fills the space from line to line.
    bool HoldsDot(int space, int reach) const
    {
        const TRect window = SpaceWindow(space, reach);
        if (std::max(m_runs.ColumnProjection(window).max, m_runs.RowProjection(window).max) < m_dotInk)
            return false;
        const TRect whole = Window(reach + m_unit, m_lines.Row(space), m_lines.Row(space + 1));
        const bool isFilled = m_runs.ColumnProjection(whole).max >= whole.Height() - std::max(3, (m_unit + 1) / 2);
        return !isFilled || m_runs.RowProjection(whole).min == 0;
    }

    const CRunLengthImage& m_runs;
    const int m_unit;
    const Side m_side;
    const int m_start;
    const TStaffSample m_lines;
    const int m_dotInk;
};

void CheckBarlineSide(const TPageState& page, const TStaffLines& staff, TBarlineRec& stroke, Side side)
{
    if (CDotSearch(page, staff, stroke, side).Run())
        stroke.kind |= kBarlineRepeatDots;
}

} // namespace

void FindDoubleBarlines(TPageState& page, int staffIndex)
{
    const TStaffLines& staff = page.staves[staffIndex];
    std::vector<TBarlineRec>& records = page.barlines[staffIndex].records;
    for (std::size_t index = 1; index < records.size(); ++index) {
        TBarlineRec& first = records[index - 1];
        TBarlineRec& second = records[index];
        if (!IsStrokePair(page, first, second))
            continue;
        // The dots stand beside the thin stroke when the two differ.
        if (first.IsThick() || !second.IsThick())
            CheckBarlineSide(page, staff, second, Right);
        if (second.IsThick() || !first.IsThick())
            CheckBarlineSide(page, staff, first, Left);
    }
}

} // namespace notavio
