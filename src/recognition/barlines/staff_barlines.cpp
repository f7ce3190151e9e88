// Searching one staff by itself: every run of dark columns is a candidate, and most of them are stems.

#include "recognition/barlines/barline_steps.h"
#include "recognition/barlines/stroke_surroundings.h"
#include "recognition/page/line_tracing.h"

namespace notavio {
namespace {

// A staff that stands alone gets no second opinion from its neighbours, so its tests are the stricter ones.
enum class Company { InSystem, Alone };

class CBarlineCandidate {
public:
    CBarlineCandidate(const TPageState& page, const TStaffLines& staff, const TCandidateRun& run, Company company)
        : m_page(page),
          m_staff(staff),
          m_run(run),
          m_alone(company == Company::Alone),
          m_top(staff.GetLinesAt(run.left).Top()),
          m_bottom(staff.GetLinesAt(run.left).Bottom())
    {
        if (staff.LineCount() < 4) {
            m_top -= staff.lineSpacing;
            m_bottom += staff.lineSpacing;
        }
    }

    // The record's kind is none when the run is no barline.
    TBarlineRec Test() const
    {
        if (const TStroke whole = LocateWholeStroke(); whole.kind != kBarlineNone)
            return {whole.left, m_top - m_unit, whole.right, m_bottom + m_unit, whole.kind};

        const TRect band = m_run.Window(m_margin, m_top - m_unit, m_bottom + m_unit);
        const TProfile columns = m_page.runs.ColumnProjection(band);
        const std::optional<TStroke> stroke = LocateBarStroke(m_page, columns, band.Height(), Threshold());
        if (!stroke)
            return {};
        return {stroke->left, band.top, stroke->right, band.top + columns.max, Judge(*stroke, columns.max)};
    }

private:
    // The easy case: a clean stroke exactly as high as the staff, with nothing above or below it.
    TStroke LocateWholeStroke() const
    {
        const int reach = m_spacing + m_lineInk / 8;
        if (m_run.left <= m_staff.left + 4 * reach)
            return {};
        const TRect inStaff{m_run.left - m_margin, m_top, m_run.right + m_margin, m_bottom};
        const TProfile tall = m_page.runs.ColumnProjection(inStaff.Inflated(0, reach));
        if (std::abs(tall.max - inStaff.Height() - 2 * m_unit) > m_unit + m_unit / 2 ||
            std::abs(m_page.runs.ColumnProjection(inStaff).max - inStaff.Height()) > m_unit)
            return {};
        const int aboveLines = m_lineInk + m_lineInk / 4;
        return LocateFullBarStroke(m_page, tall, m_alone ? aboveLines : std::max(tall.mean, aboveLines));
    }

    int Threshold() const
    {
        const int threshold = 2 * m_lineInk - m_lineInk / 4 + (m_lineInk > m_spacing ? m_unit / 2 : 0);
        return IsFinelyScanned(m_page) ? std::max(threshold, 2 * m_spacing) : threshold;
    }

    int Judge(const TStroke& stroke, int height) const
    {
        int kind = KindByShape(stroke);
        if (kind == kBarlineNone)
            return kind;
        const int fromStart = stroke.left - m_staff.left;
        if (fromStart < 2 * m_unit)
            return height >= m_lineInk + 2 * m_spacing ? kind : kBarlineWeak;

        if (height < m_spacing + m_spacing / 2 + m_lineInk) {
            if (kind != kBarlineThin)
                return kBarlineNone;
            kind = kBarlineWeak;
        }
        const int bandHeight = m_bottom - m_top + 2 * m_unit;
        if (height < bandHeight / 2 - bandHeight / 8)
            return kind;

        const bool isWhereTheClefStands = fromStart > m_spacing / 2 && fromStart < 2 * m_spacing;
        const CStrokeSurroundings around(m_page, m_staff, {stroke.left, m_top, stroke.right, m_bottom});
        if (isWhereTheClefStands || !EndsAtStaff(around))
            return kBarlineNone;
        return IsFinelyScanned(m_page) ? JudgeSurroundings(around, kind) : kind;
    }

    int KindByShape(const TStroke& stroke) const
    {
        const int fromStart = stroke.left - m_staff.left;
        if (!m_alone) {
            if (fromStart >= 4 * m_unit)
                return stroke.kind;
            return stroke.Width() < std::max(m_lineInk / 2, 2 * m_unit) ? kBarlineThin : kBarlineThick;
        }
        if (fromStart < 2 * m_unit && stroke.Width() >= 4 * m_unit)
            return kBarlineThick;
        const TRect box = TRect{stroke.left, m_top, stroke.right, m_bottom}.Inflated(m_unit, m_unit);
        return CrossesStaff(TraceVerticalLine(m_page, box, m_spacing / 2)) ? stroke.kind : kBarlineNone;
    }

    // A stem can be as long as the staff is high, but it ends in a space, about half a space short of the outer
    // line, and its head stands beyond the other end; a barline reaches both outer lines.
    bool CrossesStaff(const TTracedLine& line) const
    {
        return line.end.y - line.start.y >= m_bottom - m_top - m_spacing / 2 && line.start.y <= m_top + m_unit &&
               line.end.y >= m_bottom - m_unit;
    }

    // The last barline of a staff may join it to its neighbours.
    bool MayRunOnAbove() const { return !m_alone && m_run.isLast && m_staff.strokeAtRight; }
    bool MayRunOnBelow() const { return !m_alone && m_run.isLast && m_staff.rightEnd.below; }

    bool EndsAtStaff(const CStrokeSurroundings& around) const
    {
        return (MayRunOnAbove() || around.EndsAbove()) && (MayRunOnBelow() || around.EndsBelow());
    }

    int JudgeSurroundings(const CStrokeSurroundings& around, int kind) const
    {
        if (!MayRunOnAbove() && !MayRunOnBelow() && around.RunsOnBeyondStaff())
            return kBarlineNone;

        const int beyond = m_alone ? -m_unit : (m_unit + 1) / 2;
        const TSideInk sides = around.Sides(2 * m_unit, m_top - beyond, m_bottom + beyond);
        if (m_alone ? sides.Darker() > m_lineInk + m_lineInk / 2 : !SidesSuitSystemBarline(sides))
            return kBarlineNone;

        const bool hasCloseNeighbour = !m_alone && (IsPreviousClose() || IsNextClose());
        if (!hasCloseNeighbour && sides.Difference() >= m_unit) {
            if (around.IsAtStaffEnd())
                return around.IsTallEnoughForStaffEnd() ? kind : kBarlineNone;
            if (around.HasInkOnOneSide(sides))
                return kBarlineNone;
            if (sides.Difference() <= m_unit + m_unit / 2 && sides.darkestBeside < (m_bottom - m_top) / 2)
                kind = kBarlineWeak;
        }
        return HasNoHeadAtEitherEnd(around) && StandsOutInBothHalves(around) && around.ReachesOuterQuarters()
                   ? kind
                   : kBarlineNone;
    }

    bool IsPreviousClose() const { return m_run.left - m_run.previousRight < m_unit + (m_unit + 1) / 2; }
    bool IsNextClose() const { return m_run.nextLeft - m_run.right < m_unit + (m_unit + 1) / 2; }
    bool IsAtRightEnd(int x) const { return std::abs(x - m_staff.right) <= m_unit; }

    bool SidesSuitSystemBarline(const TSideInk& sides) const
    {
        const int mostInk = std::max((4 * m_spacing + 3) / 5, (6 * m_lineInk + 3) / 5);
        const int mostInkInPair = std::max(m_spacing, m_lineInk);
        if (sides.left > (IsPreviousClose() ? mostInkInPair : mostInk) ||
            sides.right > (IsNextClose() ? mostInkInPair : mostInk))
            return false;

        if (IsPreviousClose() || IsNextClose()) {
            const int excessOnFreeSide = IsPreviousClose() ? sides.right - sides.left : sides.left - sides.right;
            return excessOnFreeSide < m_unit || excessOnFreeSide >= m_spacing;
        }
        const bool hasFineLines = m_lineInk > 0 && m_lineInk <= (m_spacing + 1) / 2;
        const int limit = std::max(hasFineLines ? (m_lineInk + 3) / 5 : 2 * m_unit, m_unit + m_unit / 2);
        return sides.Difference() < limit || IsAtRightEnd(m_run.left) || IsAtRightEnd(m_run.right);
    }

    bool HasNoHeadAtEitherEnd(const CStrokeSurroundings& around) const
    {
        const int half = m_spacing / 2;
        const auto difference = [&](int top, int bottom) { return around.Sides(m_unit, top, bottom).Difference(); };
        if (difference(m_top - m_spacing, around.Middle() + half) > m_lineInk / 2 &&
            !around.HasBlankRow(m_unit, m_top - half, m_top + m_unit))
            return false;
        if (m_alone)
            return difference(around.Middle() + half, m_bottom + m_spacing) <= m_unit;
        return difference(around.Middle() - half, m_bottom + m_spacing) <= m_lineInk / 2 ||
               around.HasBlankRow(m_unit, m_bottom - m_unit, m_bottom + half);
    }

    bool StandsOutInBothHalves(const CStrokeSurroundings& around) const
    {
        if (!m_alone && m_run.isLast && IsAtRightEnd(m_run.right))
            return true;
        if (!around.StandsOutInUpperHalf(m_unit))
            return false;
        const int lowestQuarter = (around.Middle() + m_bottom) / 2;
        return around.StandsOutInLowerHalf() ||
               (!m_alone && around.Sides(m_unit, lowestQuarter, m_bottom).Difference() <= m_lineInk / 2);
    }

    const TPageState& m_page;
    const TStaffLines& m_staff;
    const TCandidateRun& m_run;
    const bool m_alone;
    int m_top; // where a barline of this staff would begin and end
    int m_bottom;
    const int m_unit = m_page.shortUnit;
    const int m_spacing = m_staff.lineSpacing;
    const int m_lineInk = m_staff.lineInk;
    const int m_margin = (m_spacing + m_lineInk / 8) / 2;
};

TBarlineRec TestOpeningBarline(const TPageState& page, const TStaffLines& staff, const TCandidateRun& run)
{
    TBarlineRec record = CBarlineCandidate(page, staff, run, Company::InSystem).Test();
    if (record.kind == kBarlineNone || record.kind == kBarlineWeak)
        return record;
    record.kind = kBarlineOpening;
    if (run.Width() > 2 * page.shortUnit) { // It has run together with a bracket or brace.
        record.left = staff.left;
        record.right = staff.left + page.shortUnit;
    }
    return record;
}

} // namespace

void FindStaffBarlines(TPageState& page, int staffIndex)
{
    const TStaffLines& staff = page.staves[staffIndex];
    const int unit = page.shortUnit;
    const int aboveLines = 2 * staff.lineInk - staff.lineInk / 8;
    const int threshold = IsFinelyScanned(page) ? std::max(aboveLines, 2 * staff.lineSpacing) : aboveLines;
    const Company company = staff.system.Any() ? Company::InSystem : Company::Alone;

    // The few that the gaps have given stay: by itself, a stroke that runs on into a gap would not pass.
    std::vector<TBarlineRec>& records = page.barlines[staffIndex].records;
    for (const TCandidateRun& run : FindColumnRuns(page, StaffBand(page, staff), threshold)) {
        const bool isBeforeStaff = run.left <= staff.left - (unit + 2) / 4 - 2 * unit;
        if (isBeforeStaff || run.Width() >= 4 * unit)
            continue;
        const TBarlineRec record = run.left < staff.left + unit + unit / 2
                                       ? TestOpeningBarline(page, staff, run)
                                       : CBarlineCandidate(page, staff, run, company).Test();
        const auto isSame = [&](const TBarlineRec& known) { return std::abs(record.left - known.left) < unit; };
        if (record.kind != kBarlineNone && std::ranges::none_of(records, isSame))
            records.push_back(record);
    }
    std::ranges::sort(records, {}, &TBarlineRec::left);
}

} // namespace notavio
