// Finding where a traced staff really ends, from the ink of all its lines together.
#include "recognition/staves/staff_trace.h"

namespace notavio {
namespace {

struct TFoundLine {
    int row = 0;
    int ink = 0; // Its length inside the window.
};

using TFoundLines = std::vector<std::optional<TFoundLine>>;

std::optional<TFoundLine> FindLineAboveLevel(const TProfile& rows, int expectedRow, int reach, int level)
{
    for (int distance = 0; distance <= reach; ++distance) {
        for (int row : {expectedRow + distance, expectedRow - distance}) {
            if (rows.At(row) <= level)
                continue;
            while (rows.At(row - 1) > level)
                --row;
            TFoundLine line{row};
            for (; rows.At(row) > level; ++row)
                line.ink = std::max(line.ink, rows.At(row));
            return line;
        }
    }
    return std::nullopt;
}

std::optional<TFoundLine> FindLineInProjection(const TPageState& page, const TProfile& rows, int expectedRow,
                                               int spacing)
{
    const int halfSpace = std::max(spacing / 2, 1);
    const int floor = rows.mean - rows.min / 4;
    for (int level = rows.max - std::max(4, 2 * page.shortUnit); level > halfSpace + floor; level -= halfSpace) {
        if (const auto line = FindLineAboveLevel(rows, expectedRow, halfSpace, level))
            return line;
    }
    return std::nullopt;
}

class CEndSearch {
public:
    CEndSearch(const TPageState& page, TStaffTrace& trace, Side side)
        : m_page(page),
          m_trace(trace),
          m_side(side),
          m_spacing(trace.spacing),
          m_line(std::clamp(trace.Ends(side).main.line, 0, trace.LineCount() - 1)),
          m_end(trace.lines[m_line].End(side))
    {
        m_window = page.runs.ClampRect({m_end.x - 4 * m_spacing, m_end.y - (m_line + 2) * m_spacing,
                                        m_end.x + 4 * m_spacing, m_end.y + (LinesBelow() + 2) * m_spacing});
    }

    bool Reach()
    {
        m_window = m_page.runs.ClampRect(m_window.Moved(-2 * m_spacing * Outward(m_side), 0));
        FindLines();
        const bool moved = MoveEndOutward(ShortestLine());
        DropWeakOuterLines();
        const bool mayUpdate = m_side == Side::Left ? m_window.left > m_page.shortUnit
                                                    : m_window.right + m_page.shortUnit > m_page.Width();
        const bool updated = mayUpdate && UpdateLines();
        return !moved && !updated;
    }

    bool Improve()
    {
        const bool foundGap = ImproveEnds();
        m_window = m_page.runs.ClampRect(m_window.Inflated(0, m_spacing / 2));
        FindLines();
        const bool fillsWindow = m_page.runs.ColumnProjection(m_window).min > m_page.shortUnit + m_page.shortUnit / 2;
        const bool moved = MoveEndOutward(fillsWindow ? m_window.Width() : ShortestLine());
        if (m_side == Side::Left && FoundCount() < TStaffTrace::kStaffLines) {
            RetreatLeftEnds();
            return false;
        }
        const bool updated = UpdateLines();
        return !moved && (foundGap || !updated);
    }

private:
    int LinesBelow() const { return m_trace.LineCount() - 1 - m_line; }
    int FoundCount() const
    {
        return static_cast<int>(m_found.size() -
                                std::ranges::count(m_found, false, &std::optional<TFoundLine>::has_value));
    }

    // Moves the end to the first blank columns, if the window has any.
    bool ImproveEnds()
    {
        const TProfile columns =
            m_page.runs.ColumnProjection({m_window.left, m_end.y - m_line * m_spacing - m_spacing / 4, m_window.right,
                                          m_end.y + LinesBelow() * m_spacing + m_spacing / 4});
        if (columns.min >= m_page.shortUnit)
            return false;

        const int outward = Outward(m_side);
        int x = m_end.x - outward * m_spacing;
        while (columns.At(x) >= std::max(2, m_page.shortUnit))
            x += outward;

        TLineEnds& ends = m_trace.Ends(m_side);
        m_trace.lines[m_line].End(m_side).x = m_end.x = x;
        if (outward * (x - ends.main.x) < 0 && ends.second.lineCount > 0)
            ends.main = ends.second;
        ends.main.x = x;

        const int width = std::min(8 * m_spacing, m_page.Width());
        m_window.left = std::clamp(m_window.left + 2 * m_spacing * outward, 0, m_page.Width() - width);
        m_window.right = m_window.left + width;
        return true;
    }

    void FindLines()
    {
        const TProfile rows = m_page.runs.RowProjection(m_window);
        m_found.assign(m_trace.lines.size(), std::nullopt);
        const auto find = [&](int line, int expectedRow) {
            m_found[line] = FindLineInProjection(m_page, rows, expectedRow, m_spacing);
            return m_found[line] ? m_found[line]->row : expectedRow;
        };
        const int startRow = find(m_line, m_end.y);
        for (int line = m_line - 1, row = startRow; line >= 0; --line)
            row = find(line, row - m_spacing);
        for (int line = m_line + 1, row = startRow; line < m_trace.LineCount() && row + m_spacing < rows.End(); ++line)
            row = find(line, row + m_spacing);
    }

    int InkOf(size_t line) const { return m_found[line] ? m_found[line]->ink : 0; }

    int ShortestLine() const
    {
        int shortest = 0;
        for (const auto& line : m_found) {
            if (line && (shortest == 0 || line->ink < shortest))
                shortest = line->ink;
        }
        return shortest;
    }

    bool MoveEndOutward(int lineLength)
    {
        const int x = m_side == Side::Left ? m_window.right - lineLength : m_window.left + lineLength;
        if (Outward(m_side) * (x - m_end.x) <= m_page.shortUnit)
            return false;
        m_end.x = x;
        return true;
    }

    void DropWeakOuterLines()
    {
        while (FoundCount() > TStaffTrace::kStaffLines) {
            const int firstLead = InkOf(0) - InkOf(m_found.size() - 1);
            if (std::abs(firstLead) < m_page.shortUnit)
                return;
            const size_t line = firstLead < 0 ? 0 : m_found.size() - 1;
            m_found.erase(m_found.begin() + line);
            m_trace.lines.erase(m_trace.lines.begin() + line);
        }
    }

    // The traces have run on into something that is no staff.
    void RetreatLeftEnds()
    {
        const int retreat = 16 * m_spacing;
        const auto firstSegment = [](const TLineTrace& line) { return line.points[1].x - line.points[0].x; };
        if (firstSegment(m_trace.lines[m_line]) <= retreat)
            return;
        for (size_t index = 0; index < m_found.size(); ++index) {
            TLineTrace& line = m_trace.lines[index];
            if (m_found[index] && firstSegment(line) > retreat + m_spacing) {
                const int x = line.points[0].x + retreat;
                line.points[0] = {x, line.RowAt(x)};
            } else if (m_found[index] && line.points.size() > 2) {
                line.points.erase(line.points.begin());
                --line.addedLeft;
            }
        }
    }

    // Brings the lines to the end column if they fill enough of the window.
    bool UpdateLines()
    {
        int ink = 0;
        for (size_t line = 0; line < m_found.size(); ++line)
            ink += InkOf(line);
        const int mayBeMissing = m_side == Side::Left ? 2 : 0;
        const int halfWindow = (std::min(m_window.Width(), 8 * m_spacing) + 1) / 2;
        if (ink / m_trace.LineCount() < halfWindow || FoundCount() < m_trace.LineCount() - mayBeMissing)
            return false;

        for (size_t index = 0; index < m_found.size(); ++index) {
            TLineTrace& line = m_trace.lines[index];
            if (!m_found[index])
                continue;
            if (std::abs(m_found[index]->row - line.End(m_side).y) > (m_spacing - 1) / 2)
                line.DropAddedPoints(m_side);
            line.End(m_side) = {m_end.x, m_found[index]->row};
        }
        return true;
    }

    const TPageState& m_page;
    TStaffTrace& m_trace;
    const Side m_side;
    const int m_spacing;
    const int m_line; // The line of the main cluster, and where it ends.
    TPoint m_end;
    TRect m_window;
    TFoundLines m_found;
};

} // namespace

bool ReachStaveEnds(const TPageState& page, TStaffTrace& trace, Side side, bool improve)
{
    CEndSearch search(page, trace, side);
    return improve ? search.Improve() : search.Reach();
}

} // namespace notavio
