// From the pieces in a system's gaps to its barlines: the pieces are merged into one row of columns, and each column
// is then checked in every staff.

#include "recognition/barlines/barline_column.h"
#include "recognition/barlines/barline_steps.h"
#include "recognition/barlines/stroke_profiles.h"

#include <numeric>

namespace notavio {
namespace {

using TStaves = std::span<TStaffLines>;

// How far a barline has moved sideways on its way down from the system's first staff.
class CSystemFrame {
public:
    CSystemFrame(TStaves staves, int unit) : m_first(staves.front())
    {
        const auto endsDiffer = [unit](const TStaffLines& upper, const TStaffLines& lower) {
            return std::abs(lower.left - upper.left) >= 2 * unit || std::abs(lower.right - upper.right) >= 2 * unit;
        };
        m_endsAgree = std::ranges::adjacent_find(staves, endsDiffer) == staves.end();
    }

    // The staves' ends tell best. Where they disagree, barlines are taken to be square to the staff lines.
    int Shift(const TStaffLines& staff, int x, int row) const
    {
        if (!m_endsAgree)
            return -Scale(row - m_first.First().Top(), staff.Last().Top() - staff.First().Top(), staff.Width());
        return ((staff.left - m_first.left) * std::max(0, staff.right - x) +
                (staff.right - m_first.right) * std::max(0, x - staff.left)) /
               std::max(staff.Width(), 1);
    }

private:
    const TStaffLines& m_first;
    bool m_endsAgree = false;
};

class CSystemConfirmation {
public:
    CSystemConfirmation(TPageState& page, TStaffRange system)
        : m_page(page),
          m_system(system),
          m_staves(TStaves(page.staves).subspan(system.first, system.Count())),
          m_frame(m_staves, page.shortUnit),
          m_endings(m_staves.size())
    {
    }

    void Run()
    {
        m_columns = MergeSpaceBarlines();
        m_page.spaceBarlines[m_system.first].records = m_columns;
        if (std::ranges::none_of(m_staves.subspan(1), [](const TStaffLines& staff) { return staff.barlines.above; })) {
            ForgetJoins();
            return;
        }

        for (std::size_t column = 0; column < m_columns.size(); ++column)
            ConfirmBarlineColumn(column);
        for (TStaffLines& staff : m_staves)
            staff.barlinesConfirmed = Records(0).size() >= kFewestBarlines;
        if (m_staves.front().joinedThroughout)
            CorrectJoins();
        ClassifyBarlineWidths(m_page, m_system);
    }

private:
    static constexpr std::size_t kFewestBarlines = 3;

    // How many of a staff's barlines stop at its top and at its bottom line.
    struct TEndings {
        int atTop = 0;
        int atBottom = 0;
    };

    std::vector<TBarlineRec>& Records(std::size_t staff) const
    {
        return m_page.barlines[m_system.first + staff].records;
    }

    // The pieces of all gaps as they would lie on the first staff, each barline once.
    std::vector<TBarlineRec> MergeSpaceBarlines() const
    {
        struct TPiece {
            TBarlineRec record;
            int shift;
            int x;
        };
        std::vector<TPiece> pieces;
        for (std::size_t index = 1; index < m_staves.size(); ++index) {
            for (const TBarlineRec& piece : m_page.spaceBarlines[m_system.first + index].records) {
                const int shift = m_frame.Shift(m_staves[index], piece.left, piece.top);
                if (piece.kind != kBarlineNone && piece.right >= m_staves[index].left)
                    pieces.push_back({piece, shift, piece.left - shift});
            }
        }
        std::ranges::stable_sort(pieces, {}, &TPiece::x);

        const int tolerance = m_unit + (m_staves.size() >= 3 ? m_unit / 2 : 0);
        const int top = m_staves.front().First().Top() - m_unit;
        std::vector<TBarlineRec> merged;
        int lastX = 0;
        for (const auto& [piece, shift, x] : pieces) {
            if (!merged.empty() && x - lastX <= tolerance)
                continue;
            merged.push_back({x, top, x + piece.Width(), top + piece.bottom - piece.top, kBarlineThick});
            lastX = x;
        }
        return merged;
    }

    void ConfirmBarlineColumn(std::size_t column)
    {
        std::vector<TBarlineRec> records;
        std::vector<int> offsets; // of each staff's stroke from where it was expected
        for (std::size_t index = 0; index < m_staves.size(); ++index) {
            const int expected = ExpectedColumn(m_staves[index], m_columns[column].left);
            const int carried = offsets.empty() ? 0 : offsets.back();
            records.push_back(LocateInStaff(index, column, expected + carried));
            offsets.push_back(records.back().left - expected);
        }

        const int meanOffset = std::accumulate(offsets.begin(), offsets.end(), 0) / std::ssize(offsets);
        const int spacing = m_staves.back().lineSpacing;
        const bool stavesAgree = std::abs(meanOffset - offsets.front()) < spacing / 4 + spacing / 2;
        const auto isFound = [](const TBarlineRec& record) { return record.kind != kBarlineNone; };
        if (stavesAgree && std::ranges::any_of(records, isFound) && PassesEndChecks(records))
            Commit(records);
    }

    int ExpectedColumn(const TStaffLines& staff, int x) const
    {
        return x - staff.left < staff.lineSpacing ? staff.left : x + m_frame.Shift(staff, x, staff.GetLinesAt(x).Top());
    }

    // Around the expected place, but leaning away from the other stroke of a double barline.
    TRect SearchWindow(const TStaffLines& staff, std::size_t column, int x) const
    {
        const TBarlineRec& merged = m_columns[column];
        const TStaffSample lines = staff.GetLinesAt(x);
        const int beyond = m_unit + (lines.lineCount < 4 ? staff.lineSpacing : 0);
        const int margin = staff.lineSpacing / 2;
        const TRect window{x - margin, lines.Top() - beyond, x + merged.Width() + margin, lines.Bottom() + beyond};

        const int overNext = column + 1 < m_columns.size() ? merged.right + margin - m_columns[column + 1].left : 0;
        const int overPrevious = column > 0 ? m_columns[column - 1].right - (merged.left - margin) : 0;
        return window.Moved(overNext > 0 ? -(overNext + 1) / 2 : std::max(overPrevious, 0) / 2, 0);
    }

    // The record has the stroke's place even when its kind is none.
    TBarlineRec LocateInStaff(std::size_t index, std::size_t column, int x) const
    {
        const TStaffLines& staff = m_staves[index];
        const int spacing = staff.lineSpacing;
        const TRect window = SearchWindow(staff, column, x);
        const TProfile columns = m_page.runs.ColumnProjection(window);
        const int tall = 2 * spacing + (IsFinelyScanned(m_page) ? spacing / 2 : -spacing / 2);
        const int threshold = columns.max > tall ? columns.max - columns.max / 16 - m_unit : spacing + spacing / 2;
        const TStroke stroke = LocateColumnStroke(m_page, columns, threshold);

        TBarlineRec record{stroke.left, window.top, stroke.right, window.bottom, stroke.kind};
        const std::vector<TBarlineRec>& earlier = Records(index);
        const bool isShortBlot = stroke.kind == kBarlineThick && columns.max < 4 * spacing - spacing / 2;
        const bool isFoundAgain = !earlier.empty() && std::abs(stroke.left - earlier.back().left) <= m_unit / 2;
        if (stroke.kind == kBarlineNone || isShortBlot || isFoundAgain)
            return {x, window.top, x + m_columns[column].Width(), window.bottom, kBarlineNone};

        if (record.left + m_unit < staff.left) {
            record.left = staff.left;
            record.right = staff.left + std::max(3, m_unit);
        }
        if (record.left - staff.left < 2 * m_unit)
            record.kind = kBarlineOpening;
        else if (NeedsSurroundingsTest(index, column, record) &&
                 !TestBarlineSurroundings(m_page, staff, record.Rect().Inflated(0, -m_unit)))
            record.kind = kBarlineNone;
        return record;
    }

    bool NeedsSurroundingsTest(std::size_t index, std::size_t column, const TBarlineRec& record) const
    {
        const TStaffLines& staff = m_staves[index];
        const bool isInside = std::min(record.left - staff.left, staff.right - record.right) >= staff.lineSpacing;
        const bool isOneOfPair =
            FollowsPrevious(index, record, 2 * m_unit) ||
            (column + 1 < m_columns.size() && m_columns[column + 1].left - m_columns[column].right < 2 * m_unit);
        return isInside && !isOneOfPair && !staff.rightEnd.Any() && !staff.barlines.Any();
    }

    bool FollowsPrevious(std::size_t index, const TBarlineRec& record, int within) const
    {
        return !Records(index).empty() && record.left - Records(index).back().right < within;
    }

    CBarlineEnds EndsOf(std::size_t index, const TBarlineRec& record) const
    {
        const TStaffLines& staff = m_staves[index];
        const bool closesStaff = staff.right - record.right < 4 * staff.lineSpacing;
        return {m_page, staff, record.Rect(), closesStaff || FollowsPrevious(index, record, m_unit + 1)};
    }

    bool OpensStaff(std::size_t index, const TBarlineRec& record) const
    {
        return record.left - m_staves[index].left < 2 * m_staves[index].lineSpacing;
    }

    // A few staves may have a faint stroke or a bad end, the more the larger the system is.
    bool PassesEndChecks(const std::vector<TBarlineRec>& records) const
    {
        const int staffCount = m_system.Count();
        int faintAllowed = staffCount / 4;
        int badEndsAllowed = staffCount / 4;
        bool allEndRightly = true;
        for (std::size_t index = 0; index < m_staves.size(); ++index) {
            const CBarlineEnds ends = EndsOf(index, records[index]);
            if (m_staves[index].joinedThroughout)
                badEndsAllowed = staffCount / 2 + staffCount / 4 - ends.IsTallButRagged();
            if (!OpensStaff(index, records[index]) && !ends.EndsRightly()) {
                --badEndsAllowed;
                allEndRightly = false;
            }
            faintAllowed -= ends.IsFaint();
        }
        return faintAllowed >= 0 && (allEndRightly || badEndsAllowed >= 0);
    }

    void Commit(const std::vector<TBarlineRec>& records)
    {
        for (std::size_t index = 0; index < m_staves.size(); ++index) {
            if (!OpensStaff(index, records[index])) {
                const CBarlineEnds ends = EndsOf(index, records[index]);
                m_endings[index].atTop += !ends.RunsOnAbove();
                m_endings[index].atBottom += !ends.RunsOnBelow();
            }
            Records(index).push_back(records[index]);
        }
    }

    // The right ends of a system can be joined where the other barlines are not.
    void CorrectJoins()
    {
        const int innerCount = std::ssize(Records(0)) - 2;
        if (innerCount < 1) {
            ForgetJoins();
            return;
        }
        for (std::size_t index = 0; index < m_staves.size(); ++index) {
            m_staves[index].strokeAtLeft = m_staves[index].strokeAtRight = true;
            if (index > 0 && std::max(m_endings[index - 1].atBottom, m_endings[index].atTop) > innerCount / 2) {
                m_staves[index - 1].barlines.below = m_staves[index].barlines.above = false;
                m_staves[index - 1].rightEnd.below = m_staves[index].rightEnd.above = false;
            }
        }
    }

    void ForgetJoins()
    {
        for (TStaffLines& staff : m_staves) {
            staff.rightEnd = staff.barlines = {};
            staff.joinedThroughout = staff.barlinesConfirmed = false;
        }
    }

    TPageState& m_page;
    const TStaffRange m_system;
    const TStaves m_staves;
    const CSystemFrame m_frame;
    const int m_unit = m_page.shortUnit;
    std::vector<TBarlineRec> m_columns;
    std::vector<TEndings> m_endings;
};

} // namespace

void ConfirmSystemBarlines(TPageState& page, TStaffRange system)
{
    CSystemConfirmation(page, system).Run();
}

} // namespace notavio
