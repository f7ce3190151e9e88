// Following the pointer: the staff row and the symbol under it, the stem direction of the next note and the grey
// preview of it.

#include "base/settings/settings.h"
#include "model/drawing/insert_preview.h"
#include "model/drawing/score_draw_context.h"
#include "model/layout/page_hit.h"
#include "model/layout/score_line.h"
#include "model/layout/score_page.h"
#include "model/score/measure.h"
#include "model/score/score.h"
#include "model/score/staff_position.h"
#include "model/score/system.h"
#include "model/symbols/chunk.h"
#include "platform/canvas/qt_canvas.h"
#include "ui/framework/conversions.h"
#include "ui/view/engine/page_position.h"
#include "ui/view/notavio4_view.h"
#include "ui/view/palettes/palette_set.h"

#include <QApplication>

namespace notavio {
namespace {

// The pointer reacts to symbols by these modes; the clicks look at the mode field alone.
constexpr std::uint32_t kHoverModes = 0x31BF58;
// Notes above the middle line get their stem down.
constexpr int kOwnMiddleLine = OnStaff(kMiddleLine);

// A device area of the desk as the client rectangle to repaint, with room for antialiasing.
QRect ToClient(const CNotavio4View& view, const TRectF& area)
{
    const QRect rect(QPoint(static_cast<int>(area.left) - 2, static_cast<int>(area.top) - 2),
                     QPoint(static_cast<int>(area.right) + 2, static_cast<int>(area.bottom) + 2));
    return rect.normalized().translated(view.DocumentToClient({0, 0}));
}

} // namespace

ScorePoint ScorePoint::FromDevice(TPoint device, const CScoreDrawContext& context)
{
    return {device.x, device.y, context.ToPageUnits(device.x), context.ToPageUnits(device.y)};
}

CGraphicItem* CPagePosition::GetHotItem()
{
    EnsureResolved();
    return m_hotItem;
}

CChunk* CPagePosition::GetHotSymbol()
{
    CGraphicItem* item = GetHotItem();
    return item ? item->GetOwner() : nullptr;
}

void CPagePosition::SetHotItem(CGraphicItem* item)
{
    if (item == m_hotItem)
        return;
    if (m_hotItem && m_hotItem->GetOwner()) {
        m_hotItem->GetOwner()->Unhighlight();
        RedrawSymbol(*m_hotItem->GetOwner());
    }
    m_hotItem = item;
    if (item && item->GetOwner()) {
        item->GetOwner()->Highlight();
        RedrawSymbol(*item->GetOwner());
    }
}

void CPagePosition::DropHotItem()
{
    EnsureResolved();
    SetHotItem(nullptr);
}

bool CPagePosition::HitTest(const ScorePoint& point, bool nearestLine)
{
    if (m_view.IsImagePane() || !EnsureResolved())
        return false;
    const CLineStaff* rowBefore = m_row;
    // Caps Lock keeps the pointer on its staff.
    if (!PaletteSet().IsTemporaryNudge(QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier))) {
        const TPageHit hit = HitTestPages(m_score, *m_context, ToReal(point.Device()));
        if (hit.row && (nearestLine || hit.onRow) && hit.row != m_row)
            SetRow(*hit.row);
    }
    const bool rowChanged = m_row != rowBefore;
    if (rowChanged)
        SetHotItem(nullptr);
    if (!m_row)
        return rowChanged;

    m_context->SelectStaff(m_row);
    const int rowX = m_context->DeviceToX(point.deviceX);
    const int fineY = ToFine(m_context->YToStaffStep(point.deviceY, false, 0));
    CGraphicItem* item = nullptr;
    if (!m_display.editsControllers) {
        TEditFilter filter = GetEditFilter();
        filter.modes &= kHoverModes;
        item = m_row->HitTestItem(rowX, fineY, filter);
    }
    const bool keepForCluster = PaletteSet().HasMode(EditMode::Insert) && PaletteSet().IsCurrent(Tool::Cluster);
    if (item || !keepForCluster)
        SetHotItem(item);
    return rowChanged;
}

void CPagePosition::UpdateStemPreview(const ScorePoint& point)
{
    CPaletteSet& palette = PaletteSet();
    if (palette.HasMode(EditMode::Zoom) || palette.HasMode(EditMode::Hand) || !GetRow())
        return;
    m_context->SelectStaff(m_row);
    bool down = m_context->YToStaffStep(point.deviceY, false, 0) > kOwnMiddleLine;
    if (palette.HasMode(EditMode::InvertStem))
        down = !down;
    const std::uint32_t before = palette.GetModeFlags();
    palette.SetModeFlags(static_cast<std::uint32_t>(EditMode::StemDown),
                         down ? static_cast<std::uint32_t>(EditMode::StemDown) : 0);
    if (palette.GetModeFlags() != before)
        palette.RefreshToolCursor(false, false, false);
}

void CPagePosition::HideInsertPreview()
{
    if (!m_preview || !m_preview->IsVisible())
        return;
    m_view.update(ToClient(m_view, m_preview->Hide()));
}

void CPagePosition::UpdateInsertPreview(const ScorePoint& point)
{
    const CPaletteSet& palette = PaletteSet();
    const Tool tool = palette.FindSelectedInRange(Tool::NoteDoubleWhole, Tool::Cluster);
    const bool cluster = palette.IsCurrent(Tool::Cluster);
    if (!palette.HasMode(EditMode::Insert) || m_display.editsControllers || tool == Tool::None || !GetRow() ||
        point.deviceX < 0 || point.deviceY < 0) {
        HideInsertPreview();
        return;
    }
    m_context->SelectStaff(m_row);
    TPointF pointer = ToReal(point.Device());
    if (const CGraphicItem* hot = m_hotItem) {
        // Over a chord the new head stands in its column.
        pointer.x = m_context->XToDevice(hot->right - 4);
    } else if (cluster) {
        HideInsertPreview();
        return;
    }
    const int rowX = m_context->DeviceToX(pointer.x);
    if (rowX < 0 || rowX > m_row->GetWidth()) {
        HideInsertPreview();
        return;
    }
    m_view.update(ToClient(m_view, m_preview->Move(*m_row, pointer)));
}

void CPagePosition::DrawInsertPreview(QPainter&)
{
    if (m_preview->IsVisible())
        m_preview->Draw();
}

void CPagePosition::PickTool(const ScorePoint& point)
{
    HitTest(point, false);
    CPaletteSet& palette = PaletteSet();
    constexpr auto quiet = static_cast<std::uint32_t>(EditMode::NoValueDialogs);
    palette.SetModeFlags(quiet, quiet);
    if (CGraphicItem* item = GetHotItem(); item && item->GetOwner()) {
        const CChunk& symbol = *item->GetOwner();
        palette.ClearSelection(true);
        const Tool tool = symbol.GetItemToolId(*item);
        if (tool != Tool::None)
            palette.SelectTool(static_cast<int>(tool));
        for (const Tool extra : symbol.GetItemExtraToolIds(*item))
            if (extra != Tool::None && !palette.IsSelected(extra))
                palette.SelectTool(static_cast<int>(extra));
    } else if (GetRow()) {
        m_context->SelectStaff(m_row);
        if (const TMeasureHit hit = m_row->FindMeasureAt(m_context->DeviceToX(point.deviceX), false)) {
            if (hit.measure->RepeatsLast()) {
                palette.ClearSelection(true);
                palette.SelectTool(static_cast<int>(Tool::RepeatLastMeasure));
            } else if (const int count = hit.measure->GetSystem()->GetMultiRestCount(); count > 0) {
                palette.GetCustomValues().restCount = count;
                palette.ClearSelection(true);
                palette.SelectTool(static_cast<int>(Tool::MultiMeasureRest));
            }
        }
    }
    palette.SetModeFlags(quiet, 0);
    palette.SetMode(EditMode::Insert);
    palette.RefreshToolCursor(false, false, false);
}

} // namespace notavio
