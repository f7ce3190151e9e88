#include "model/drawing/page_desk.h"

#include "model/score/staff_position.h"

#include <algorithm>
#include <cmath>

namespace notavio {
namespace {

constexpr int kDeskBorder = 3600;
constexpr int kPageGap = 3 * CPageDesk::kPageShadow;
constexpr int kFacingPages = 2;

int RoundToInt(double value)
{
    constexpr double kLimit = 1 << 30;
    return static_cast<int>(std::lround(std::clamp(value, -kLimit, kLimit)));
}

int YToStep(const TStaffLayout& staff, double y, int stepsAtATime)
{
    const double distance = (y - staff.y0) / (staff.spacing / 2 * stepsAtATime);
    return LineOf(staff.row.topStep - stepsAtATime * RoundToInt(std::clamp(distance, -1e4, 1e4)));
}

} // namespace

bool TStaffLayout::IsPresentAt(int xInRow) const
{
    return !row.partial || std::ranges::any_of(row.presentRanges, [&](const TXRange& range) {
        return xInRow >= range.from && xInRow <= range.to;
    });
}

int CPageDesk::ToPageUnits(double device) const
{
    return m_zoom > 0 ? RoundToInt(device * 100 / m_zoom) : 0;
}

double CPageDesk::SnapToGrid(double coordinate) const
{
    return m_pixelGrid ? std::floor(coordinate + 0.5) : coordinate;
}

double CPageDesk::SnapThickness(double thickness) const
{
    // Rounding leans towards thin: a hairline that doubles its weight is what the eye notices.
    return m_pixelGrid ? std::max(std::floor(thickness + 0.3), 1.0) : thickness;
}

double CPageDesk::GetStrokeWidth(int pageUnits, const TRowGeometry& row) const
{
    constexpr double kOrdinaryLineSpacing = 609;
    return ToDevice(pageUnits * std::min(row.lineSpacing / kOrdinaryLineSpacing, 1.0));
}

double CPageDesk::GetStaffLineThickness(const TRowGeometry& row) const
{
    constexpr int kStaffLineThickness = 68;
    return SnapThickness(GetStrokeWidth(kStaffLineThickness, row));
}

void CPageDesk::ResetLayout(PageArrangement arrangement)
{
    m_arrangement = arrangement;
    m_pages.clear();
    m_pageIndexes.clear();
    m_rowIndexes.clear();
    m_extentWidth = m_extentHeight = m_deskRowHeight = m_deskRowPageCount = m_nextRowTop = 0;
    m_cursor = arrangement == PageArrangement::Printing ? TPoint{} : TPoint{kDeskBorder, kDeskBorder};
    SelectStaff(nullptr);
}

void CPageDesk::AddPage(PageKey key, const TPageGeometry& page)
{
    m_pageIndexes[key] = GetPageCount();
    m_pages.push_back({page, m_cursor.x, m_cursor.y});
    m_nextRowTop = m_cursor.y + page.marginTop + page.headingHeight;
    m_extentWidth = std::max(m_extentWidth, m_cursor.x + page.width);
    m_extentHeight = std::max(m_extentHeight, m_cursor.y + page.height);
    AdvanceCursor(page);
}

void CPageDesk::AdvanceCursor(const TPageGeometry& page)
{
    if (m_arrangement == PageArrangement::Printing)
        return;
    m_deskRowHeight = std::max(m_deskRowHeight, page.height);
    ++m_deskRowPageCount;
    const bool rowGoesOn =
        m_arrangement == PageArrangement::Horizontal ||
        (m_arrangement == PageArrangement::Facing && !page.endsRow && m_deskRowPageCount < kFacingPages);
    if (rowGoesOn) {
        m_cursor.x += page.width + kPageGap;
        return;
    }
    m_cursor = {kDeskBorder, m_cursor.y + m_deskRowHeight + kPageGap};
    m_deskRowHeight = m_deskRowPageCount = 0;
}

void CPageDesk::AddStaff(RowKey key, const TRowGeometry& row)
{
    if (m_pages.empty())
        return;
    TPageLayout& page = m_pages.back();
    m_nextRowTop += row.spaceAbove;

    TStaffLayout staff{row,
                       page.left + page.page.marginLeft + row.xOffset,
                       ToDevice(m_nextRowTop),
                       ToDevice(std::max(row.lineSpacing, 1)),
                       ToDevice(row.spaceAbove),
                       ToDevice(row.spaceBelow)};
    if (m_pixelGrid) {
        // The middle of the staff stays in place, and each line covers whole pixels.
        constexpr double kSmallestSpacing = 2;
        const double exactSpacing = staff.spacing;
        staff.spacing = std::max(std::floor(exactSpacing + 0.4), kSmallestSpacing);
        const double top = staff.y0 + (exactSpacing - staff.spacing) * (row.topStep - row.bottomStep) / 4;
        const double halfLine = GetStaffLineThickness(row) / 2;
        staff.y0 = SnapToGrid(top - halfLine) + halfLine;
    }
    m_rowIndexes[key] = {GetPageCount() - 1, static_cast<int>(page.staves.size())};
    page.staves.push_back(std::move(staff));
    m_nextRowTop += (row.topStep - row.bottomStep) * row.lineSpacing / 2 + row.spaceBelow;
}

int CPageDesk::FindPage(PageKey key) const
{
    const auto found = m_pageIndexes.find(key);
    return found == m_pageIndexes.end() ? -1 : found->second;
}

const TPageLayout* CPageDesk::GetPageLayout(PageKey key) const
{
    const int index = FindPage(key);
    return index < 0 ? nullptr : &m_pages[index];
}

const TPageLayout* CPageDesk::GetPageOfRow(RowKey key) const
{
    const int index = FindRow(key).page;
    return index < 0 ? nullptr : &m_pages[index];
}

int CPageDesk::HitTestPage(TPoint point) const
{
    const auto found =
        std::ranges::find_if(m_pages, [&](const TPageLayout& page) { return page.GetRect().Contains(point); });
    return found == m_pages.end() ? -1 : static_cast<int>(found - m_pages.begin());
}

TPoint CPageDesk::GetPagePosition(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[index].GetRect().TopLeft() : TPoint{};
}

TPointF CPageDesk::GetPageOrigin(int index) const
{
    return GetPageRect(index).TopLeft();
}

TRectF CPageDesk::ToDevice(const TRect& rect) const
{
    return {SnapToGrid(ToDevice(rect.left)), SnapToGrid(ToDevice(rect.top)), SnapToGrid(ToDevice(rect.right)),
            SnapToGrid(ToDevice(rect.bottom))};
}

TRectF CPageDesk::GetPageRect(int index) const
{
    return index >= 0 && index < GetPageCount() ? ToDevice(m_pages[index].GetRect()) : TRectF{};
}

TRectF CPageDesk::GetPageRectWithShadow(int index) const
{
    TRectF rect = GetPageRect(index);
    if (rect.IsEmpty())
        return rect;
    const double shadow = std::floor(ToDevice(kPageShadow)) + 1;
    rect.right += shadow;
    rect.bottom += shadow;
    return rect;
}

CPageDesk::TRowIndex CPageDesk::FindRow(RowKey key) const
{
    const auto found = m_rowIndexes.find(key);
    return found == m_rowIndexes.end() ? TRowIndex{} : found->second;
}

const TStaffLayout* CPageDesk::GetRow(TRowIndex index) const
{
    if (index.page < 0 || index.staff < 0 || index.staff >= static_cast<int>(m_pages[index.page].staves.size()))
        return nullptr;
    return &m_pages[index.page].staves[index.staff];
}

const TStaffLayout* CPageDesk::GetRowBelow(int distance) const
{
    return GetRow({m_selected.page, m_selected.staff + distance});
}

const TStaffLayout& CPageDesk::GetRowOrPlainStaff(TRowIndex index) const
{
    static const TStaffLayout plainStaff{.row = {.lineSpacing = 609}, .spacing = 2};
    const TStaffLayout* row = GetRow(index);
    return row ? *row : plainStaff;
}

void CPageDesk::SelectStaff(RowKey key)
{
    m_selectedKey = key;
    m_selected = FindRow(key);
    m_originX = GetStaffLayout().x;
}

const TStaffLayout& CPageDesk::GetStaffLayout() const
{
    return GetRowOrPlainStaff(m_selected);
}

const TStaffLayout& CPageDesk::GetStaffLayout(RowKey key) const
{
    return GetRowOrPlainStaff(FindRow(key));
}

void CPageDesk::SetPresentRanges(const std::vector<TXRange>& ranges)
{
    if (GetRow(m_selected))
        m_pages[m_selected.page].staves[m_selected.staff].row.presentRanges = ranges;
}

double CPageDesk::GetStaffHeight(RowKey key) const
{
    const TStaffLayout& staff = GetStaffLayout(key);
    return staff.GetBottom() - staff.y0;
}

TPointF CPageDesk::GetStaffAreaTopLeft(RowKey key) const
{
    const TPageLayout* page = GetPageOfRow(key);
    const TStaffLayout& staff = GetStaffLayout(key);
    return {ToDevice(page ? page->left : 0) + kStaffAreaInset, staff.y0 - staff.spaceAbove};
}

int CPageDesk::GetRowDistance(int step)
{
    return StaffOf(step) == StaffSelector::Below ? 1 : StaffOf(step) == StaffSelector::Above ? -1 : 0;
}

double CPageDesk::StepToY(int step) const
{
    return PositionToY((step & (kStaffSelectorMask | kLineMask)) * kFinePerStep);
}

double CPageDesk::PositionToY(int position) const
{
    const int step = position >> 8;
    const int distance = GetRowDistance(step);

    // What belongs to a row beyond the page's is drawn on the selected one, moved that way.
    const TStaffLayout* staff = GetRowBelow(distance);
    double offset = 0;
    if (!staff) {
        staff = &GetStaffLayout();
        offset = distance < 0 ? -staff->spaceAbove : distance > 0 ? staff->spaceBelow : 0;
    }
    const double height = LineOf(step) + static_cast<double>(position & 0xFF) / kFinePerStep;
    return staff->y0 + offset + (staff->row.topStep - height) * staff->spacing / 2;
}

int CPageDesk::YToStaffStep(double y, bool allowNeighbour, int preferredSelector) const
{
    const TStaffLayout& own = GetStaffLayout();
    const int step = YToStep(own, y, 1);
    const auto neighbour = [&](int distance) -> const TStaffLayout* {
        const TStaffLayout* other = GetRowBelow(distance);
        const bool leavesLine = distance < 0 ? own.row.isFirstRow : own.row.isLastRow;
        const bool adjacent = other && other->row.staffNumber == own.row.staffNumber + distance;
        return allowNeighbour && !leavesLine && adjacent ? other : nullptr;
    };
    if (const TStaffLayout* above = neighbour(-1)) {
        const int there = YToStep(*above, y, 1);
        if ((GetRowDistance(preferredSelector) < 0 && step > kTopLine) || there > kBottomLine)
            return OnStaff(there, StaffSelector::Above);
    }
    if (const TStaffLayout* below = neighbour(1)) {
        const int there = YToStep(*below, y, 1);
        if ((GetRowDistance(preferredSelector) > 0 && step < kBottomLine) || there < kTopLine)
            return OnStaff(there, StaffSelector::Below);
    }
    return OnStaff(step);
}

int CPageDesk::YToLineStep(double y) const
{
    return OnStaff(YToStep(GetStaffLayout(), y, 2));
}

int CPageDesk::YToPosition(double y, bool allowNeighbour, int preferredPositionSelector) const
{
    const int step = YToStaffStep(y, allowNeighbour, preferredPositionSelector >> 8);
    const double stepY = StepToY(step);
    const double fraction = std::clamp((stepY - y) / (StepToY(step - 1) - stepY), -1.0, 1.0);
    return step * kFinePerStep + RoundToInt(fraction * kFinePerStep);
}

bool CPageDesk::IsXRangeVisible(int left, int right, const TRectF* clip) const
{
    if (!clip)
        return true;
    // Flags, dots and bar numbers reach a few spaces beyond even the narrowest item.
    constexpr int kOverhangInSpaces = 4;
    const double margin = std::max(XToDevice(right) - XToDevice(left), kOverhangInSpaces * GetLineSpacing());
    return XToDevice(right) + margin >= clip->left && XToDevice(left) - margin <= clip->right;
}

} // namespace notavio
