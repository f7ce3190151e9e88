// Finding the barline that closes a system across the gaps between its staves.
#include "recognition/staves/staff_connection.h"
#include "recognition/staves/systems.h"

namespace notavio {
namespace {

struct TClosingStroke {
    int column = 0; // The rightmost column that is dark enough.
    int left = 0;   // The first and the last column of the whole stroke.
    int right = 0;
};

class CRightEndLinker {
public:
    CRightEndLinker(const TPageState& page, TStaffLines& upper, TStaffLines& lower)
        : m_page(page), m_upper(upper), m_lower(lower), m_spacing(std::max(upper.lineSpacing, lower.lineSpacing))
    {
    }

    void Link(bool isFirstPair)
    {
        const bool isAtEnd = ProjectGap(4 * m_spacing, false);
        if (!isAtEnd && !ProjectGap(12 * m_spacing, true))
            return;
        const TClosingStroke stroke = MeasureStroke(isAtEnd);
        const int maxWidth = m_lower.lineSpacing + m_page.shortUnit;
        if (stroke.right - stroke.left >= maxWidth)
            return;
        if (const int overshoot = m_lower.right - stroke.right;
            isAtEnd && overshoot > m_page.shortUnit && overshoot < maxWidth)
            m_lower.SetRight(stroke.right);

        const bool leavesUpper = LeavesStaff(m_upper, stroke);
        const bool leavesLower = LeavesStaff(m_lower, stroke);
        m_upper.strokeAtRight |= leavesUpper;
        m_lower.strokeAtRight |= leavesLower;
        m_upper.rightEnd.below = m_lower.rightEnd.above = leavesUpper && leavesLower;

        if (isFirstPair)
            ExtendToStroke(m_upper, stroke);
        ExtendToStroke(m_lower, stroke);
    }

private:
    // True when some stroke within reach of the right ends leaves both staves and crosses the gap.
    bool ProjectGap(int reach, bool strict)
    {
        const int left = std::min(m_upper.right, m_lower.right) - reach;
        int right = std::max(m_upper.right, m_lower.right) + m_spacing / 2;
        for (const TStaffLines* staff : {&m_upper, &m_lower}) {
            if (staff->endBlock)
                right = std::min(right, (staff->endBlock->solidFrom + staff->endBlock->fringeFrom + 1) / 2);
        }
        const auto project = [&](int top, int bottom) {
            return m_page.runs.ColumnProjection(m_page.runs.ClampRect({left, top, right, bottom}));
        };
        const auto isHalfCrossed = [&](int top, int height) { return project(top, top + height).max > height / 2; };

        const int height = m_lower.Last().Top() - m_upper.Last().Bottom();
        constexpr int kFineResolution = 193;
        if (m_page.resolution < kFineResolution)
            m_minInk = strict ? height - height / 2 : height / 2;
        else
            m_minInk = strict ? height - height / 4 : height / 2 + height / 16;
        m_gap = project(m_upper.Last().Bottom(), m_lower.Last().Top());
        return m_gap.max > m_minInk && isHalfCrossed(m_upper.Last().Row(3), 3 * m_upper.lineSpacing) &&
               isHalfCrossed(m_lower.Last().Row(1) - 3 * m_lower.lineSpacing, 3 * m_lower.lineSpacing);
    }

    TClosingStroke MeasureStroke(bool isAtEnd) const
    {
        const int spacing = std::max(m_lower.lineSpacing, 1);
        const int column = m_gap.LastIndexAtLeast(m_minInk * 3 / 4);
        TClosingStroke stroke{column, column, column};
        while (m_gap.At(stroke.right + 1) >= spacing)
            ++stroke.right;
        const int level = std::max(m_gap.max - (m_gap.max - m_gap.mean) / 3, 2 * spacing);
        while (isAtEnd ? std::max(m_gap.At(stroke.left - 1), m_gap.At(stroke.left - 2)) >= level
                       : m_gap.At(stroke.left - 1) >= 2 * spacing)
            --stroke.left;
        return stroke;
    }

    bool LeavesStaff(const TStaffLines& staff, const TClosingStroke& stroke) const
    {
        const int unit = m_page.shortUnit;
        const TStaffSample lines = staff.GetLinesAt(stroke.column);
        const TRect window{std::min(stroke.left - unit / 2, stroke.column - 2 * unit), lines.Top(),
                           std::max(stroke.right + unit / 2, stroke.column + 2 * unit), lines.Bottom()};
        return TestStaffConnection(m_page, staff, m_page.runs.ClampRect(window),
                                   staff.lineInk / 8 + staff.lineSpacing) == Connection::Connected;
    }

    void ExtendToStroke(TStaffLines& staff, const TClosingStroke& stroke) const
    {
        if (stroke.column <= staff.right)
            return;
        const TStaffSample& last = staff.Last();
        const TProfile columns = m_page.runs.ColumnProjection(
            {staff.right - m_page.shortUnit, last.Top(), staff.right + 2 * m_spacing, last.Bottom()});
        staff.SetRight(std::max(staff.right, columns.LastIndexAtLeast(last.Height() * 7 / 8)));
    }

    const TPageState& m_page;
    TStaffLines& m_upper;
    TStaffLines& m_lower;
    const int m_spacing;
    TProfile m_gap;
    int m_minInk = 0;
};

// Where the right end gives no evidence either way, the gaps are searched for barlines all the same.
void JoinThroughout(std::span<TStaffLines> system)
{
    const auto allButLast = system.first(system.size() - 1);
    const bool isUnsure = !std::ranges::all_of(allButLast, &TStaffLines::strokeAtRight);
    const bool isJoined = system.size() > 2 && std::ranges::all_of(allButLast, [](const TStaffLines& staff) {
                              return staff.rightEnd.below;
                          });
    if (!isUnsure && !isJoined)
        return;
    for (TStaffLines& staff : system) {
        staff.rightEnd = staff.system;
        staff.joinedThroughout = true;
    }
}

// On a page of nothing but two-staff systems, the majority decides for the rest.
void PairGrandStaves(TPageState& page, const std::vector<TStaffRange>& systems)
{
    if (!std::ranges::all_of(systems, [](TStaffRange system) { return system.Count() == 2; }))
        return;
    const auto unlinked =
        std::ranges::count_if(page.staves, [](const TStaffLines& staff) { return !staff.rightEnd.Any(); });
    if (unlinked >= page.StaffCount() / 2)
        return;
    for (TStaffLines& staff : page.staves)
        staff.rightEnd = staff.system;
}

} // namespace

void LinkRightEnds(TPageState& page)
{
    for (int index = 1; index < page.StaffCount(); ++index) {
        if (page.staves[index].system.above)
            CRightEndLinker(page, page.staves[index - 1], page.staves[index]).Link(index == 1);
    }
    const std::vector<TStaffRange> systems = ListSystems(page.staves);
    for (const TStaffRange& system : systems)
        JoinThroughout(std::span(page.staves).subspan(system.first, system.Count()));
    PairGrandStaves(page, systems);
}

} // namespace notavio
