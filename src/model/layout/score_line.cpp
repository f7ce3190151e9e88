// A line's rows and geometry, and the edits of its layout.

#include "model/layout/score_line.h"

#include "model/layout/justification.h"
#include "model/layout/part_layout.h"
#include "model/layout/staff_groups.h"
#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/score.h"

namespace notavio {

CScoreLine::CScoreLine(CPart& part) : m_part(part) {}

CScoreLine::~CScoreLine() = default;

CScoreLine* CScoreLine::GetPrevious() const
{
    if (const int index = m_page->IndexOfLine(this); index > 0)
        return m_page->GetLine(index - 1);
    const CScorePage* page = m_part.GetLayout().GetPage(m_page->GetNumber() - 1);
    return page ? page->GetLine(page->GetLineCount() - 1) : nullptr;
}

CScoreLine* CScoreLine::GetNext() const
{
    if (CScoreLine* next = m_page->GetLine(m_page->IndexOfLine(this) + 1))
        return next;
    const CScorePage* page = m_part.GetLayout().GetPage(m_page->GetNumber() + 1);
    return page ? page->GetLine(0) : nullptr;
}

bool CScoreLine::IsOnFirstPage() const
{
    return m_page->GetNumber() == 0 && m_page->IsFirstLine(this);
}

CSystem* CScoreLine::GetBar(int index) const
{
    return index >= 0 && index < GetBarCount() ? m_bars[index].bar : nullptr;
}

CLineStaff* CScoreLine::GetRow(int index) const
{
    return index >= 0 && index < GetRowCount() ? m_rows[index].get() : nullptr;
}

int CScoreLine::IndexOfRow(const CLineStaff* row) const
{
    const auto found = std::ranges::find(m_rows, row, &std::unique_ptr<CLineStaff>::get);
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

CLineStaff* CScoreLine::FindRow(const CStaff* staff) const
{
    const auto found = std::ranges::find(m_rows, staff, &CLineStaff::GetStaff);
    return found == m_rows.end() ? nullptr : found->get();
}

int CScoreLine::CountMainRows() const
{
    return GetRowCount() - static_cast<int>(std::ranges::count_if(m_rows, &CLineStaff::IsOssia));
}

CLineStaff* CScoreLine::GetMainRow(int index) const
{
    for (const auto& row : m_rows) {
        if (!row->IsOssia() && index-- == 0)
            return row.get();
    }
    return nullptr;
}

int CScoreLine::GetPartNameIndent() const
{
    return GetFirstBar()->GetParam(BarParam::PartNameIndent);
}

int CScoreLine::GetX() const
{
    return m_page->GetTemplate().marginLeft + m_leftIndent;
}

int CScoreLine::GetWidth() const
{
    return m_bars.back().x + m_bars.back().width;
}

int CScoreLine::GetAvailableWidth() const
{
    return std::max(m_page->GetTemplate().GetPrintableWidth() - m_leftIndent - m_rightIndent, 1);
}

int CScoreLine::GetHeight() const
{
    int height = m_systemGap + m_topOffset;
    for (const auto& row : m_rows)
        height += row->GetHeight();
    return height;
}

int CScoreLine::GetRowY(const CLineStaff* wanted) const
{
    int y = GetFirstRowTop();
    for (const auto& row : m_rows) {
        if (row.get() == wanted)
            return y + row->GetSpaceAbove();
        y += row->GetHeight();
    }
    return y;
}

CLineStaff* CScoreLine::FindNearestRow(int y) const
{
    int bottom = GetFirstRowTop();
    for (const auto& row : m_rows) {
        bottom += row->GetHeight();
        if (y < bottom)
            return row.get();
    }
    return GetLastRow();
}

bool CScoreLine::IsMadeFrom(std::span<const std::unique_ptr<CSystem>> bars) const
{
    const CSystem& first = *bars.front();
    return !m_stale && std::ranges::equal(m_bars, bars, {}, &TBarEntry::bar, &std::unique_ptr<CSystem>::get) &&
           std::ranges::equal(m_ownWidths, bars, {}, {}, &CSystem::GetWidth) &&
           m_leftIndent == first.GetParam(BarParam::LeftIndent) &&
           m_rightIndent == first.GetParam(BarParam::RightIndent) && m_wasLastLine == !bars.back()->GetNext();
}

void CScoreLine::SetBars(std::span<const std::unique_ptr<CSystem>> bars)
{
    ReleaseItems();
    m_bars.clear();
    m_ownWidths.clear();
    for (const auto& bar : bars) {
        m_bars.push_back({bar.get()});
        m_ownWidths.push_back(bar->GetWidth());
    }
    const CSystem& first = *bars.front();
    m_leftIndent = first.GetParam(BarParam::LeftIndent);
    m_rightIndent = first.GetParam(BarParam::RightIndent);
    m_systemGap = first.GetParam(BarParam::SystemGap);
    m_topOffset = first.GetParam(BarParam::TopOffset);
    m_wasLastLine = !bars.back()->GetNext();
    m_justifiedWidth = 0;
    m_stale = false;

    // Rows are kept where they can be, since a view may be dragging one of their handles.
    std::vector<std::unique_ptr<CLineStaff>> oldRows = std::exchange(m_rows, {});
    const auto addRow = [&](CStaff& staff) {
        const auto old = std::ranges::find_if(oldRows, [&](const auto& row) { return row && row->m_staff == &staff; });
        m_rows.push_back(old != oldRows.end() ? std::move(*old) : std::make_unique<CLineStaff>(*this, staff));
        m_rows.back()->TakeMeasures();
    };
    const CSystemManager& grid = m_part.GetSystemManager();
    for (const auto& staff : grid.GetStaves()) {
        if (std::ranges::any_of(bars, [&](const auto& bar) { return staff->GetMeasure(bar->GetIndex())->IsVisible(); }))
            addRow(*staff);
    }
    // With every staff hidden there is still a place to point at.
    if (m_rows.empty())
        addRow(*grid.GetStaff(0));
    JoinBarlines();
}

void CScoreLine::JoinBarlines()
{
    const std::vector<int> groups = ListStaffGroups(m_part.GetSystemManager(), bracketing::kBarlineShift);
    const auto areJoined = [&](const CLineStaff* upper, const CLineStaff* lower) {
        return upper && lower && groups[upper->GetStaffNumber()] != kNoGroup &&
               groups[upper->GetStaffNumber()] == groups[lower->GetStaffNumber()];
    };
    for (int index = 0; index < GetRowCount(); ++index) {
        TRowGeometry& row = m_rows[index]->m_geometry;
        row.xOffset = m_leftIndent;
        row.rowCount = GetRowCount();
        row.isFirstRow = index == 0;
        row.isLastRow = index == GetRowCount() - 1;
        row.joinAbove = areJoined(GetRow(index - 1), GetRow(index));
        row.passThrough = areJoined(GetRow(index), GetRow(index + 1));
    }
}

void CScoreLine::Squeeze(int height)
{
    int staves = 0;
    for (const auto& row : m_rows)
        staves += row->GetStaffHeight();
    const int gaps = GetHeight() - staves;

    // The gaps give way first, down to two thirds; then everything shrinks alike.
    double gapScale = gaps > 0 ? std::max(static_cast<double>(height - staves) / gaps, 2.0 / 3) : 1;
    const double staffScale = std::clamp(height / std::max(staves + gaps * gapScale, 1.0), 0.05, 1.0);
    gapScale *= staffScale;
    const auto shrink = [](int& length, double scale) { length = static_cast<int>(length * scale); };
    shrink(m_systemGap, gapScale);
    shrink(m_topOffset, gapScale);
    for (const auto& row : m_rows) {
        shrink(row->m_geometry.spaceAbove, gapScale);
        shrink(row->m_geometry.spaceBelow, gapScale);
        row->m_geometry.lineSpacing = std::max(static_cast<int>(row->m_geometry.lineSpacing * staffScale), 2);
    }
    // The squeezed values hold for this page only.
    m_stale = true;
}

void CScoreLine::FinishLayout()
{
    if (m_justifiedWidth == GetAvailableWidth())
        return;
    m_justifiedWidth = GetAvailableWidth();

    std::vector<TBarDemand> demands;
    std::vector<CMeasure*> shown;
    for (TBarEntry& entry : m_bars) {
        shown = entry.bar->GetMeasures();
        std::erase_if(shown, [](const CMeasure* measure) { return !measure->IsVisible(); });
        const bool atStart = &entry == &m_bars.front();
        const bool atEnd = &entry == &m_bars.back();
        entry.insets = MeasureBarInsets(*entry.bar, shown, atStart, atEnd);
        const int insets = entry.insets.start + entry.insets.end;
        demands.push_back({entry.bar->GetWidth(), atStart || atEnd ? GetOwnSignsWidth(*entry.bar) : insets, insets});
    }

    const bool recognized = m_part.GetScore()->GetParam(ScoreParam::RecognizedLayout) != 0;
    const std::vector<int> widths = JustifyBars(demands, {m_justifiedWidth, recognized, m_wasLastLine});
    int x = 0;
    for (std::size_t index = 0; index < m_bars.size(); ++index) {
        TBarEntry& entry = m_bars[index];
        entry.x = x;
        entry.width = widths[index];
        entry.bar->SetDisplayWidth(entry.width);
        entry.bar->SetInsets(entry.insets.start, entry.insets.end);
        for (CMeasure* measure : entry.bar->GetMeasures())
            measure->SetRowPlace(FindRow(measure->GetStaff()), x);
        x += entry.width;
    }
    for (const auto& row : m_rows)
        row->UpdatePresentRanges();
}

void CScoreLine::EnsureItems()
{
    if (std::exchange(m_hasItems, true))
        return;
    for (const auto& row : m_rows)
        row->BuildItems();
}

void CScoreLine::ReleaseItems()
{
    if (!std::exchange(m_hasItems, false))
        return;
    for (const auto& row : m_rows)
        row->m_items.Reset(row.get(), row->GetLineDistance());
}

void CScoreLine::SetLeftIndent(CUndoTransaction& transaction, int indent)
{
    GetFirstBar()->ChangeParam(transaction, BarParam::LeftIndent, indent);
}

void CScoreLine::SetRightIndent(CUndoTransaction& transaction, int indent)
{
    GetFirstBar()->ChangeParam(transaction, BarParam::RightIndent, indent);
}

void CScoreLine::SetPartNameIndent(CUndoTransaction& transaction, int indent)
{
    GetFirstBar()->ChangeParam(transaction, BarParam::PartNameIndent, indent);
}

void CScoreLine::SetTopSpace(CUndoTransaction& transaction, int space)
{
    GetFirstBar()->ChangeParam(transaction, BarParam::TopOffset, space - m_systemGap / 2);
}

void CScoreLine::RecordBarWidths(CUndoTransaction& transaction)
{
    // The bars of a line that stays short are shown at their own widths already.
    if (GetWidth() != GetAvailableWidth())
        return;
    const CUndoGroup group(transaction, kUntitledEdit);
    for (const TBarEntry& entry : m_bars)
        entry.bar->ChangeWidth(transaction, entry.width);
}

void CScoreLine::SpreadLayout(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    // Widths that have changed since the layout belong to a drag that is under way.
    if (std::ranges::equal(m_ownWidths, m_bars, {}, {}, [](const TBarEntry& entry) { return entry.bar->GetWidth(); }))
        RecordBarWidths(transaction);
    const CSystem* following = GetLastBar()->GetNext();
    const CSystem& model = following ? *following : *GetFirstBar();
    for (int index = 1; index < GetBarCount(); ++index)
        model.CopyLayoutTo(transaction, *GetBar(index), false);
}

void CScoreLine::StretchBars(CUndoTransaction& transaction, int delta)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    const int width = GetWidth();
    for (const TBarEntry& entry : m_bars)
        entry.bar->ChangeWidth(transaction, Scale(entry.bar->GetWidth(), std::max(width + delta, 1), width));
}

} // namespace notavio
