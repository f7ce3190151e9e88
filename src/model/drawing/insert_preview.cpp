#include "model/drawing/insert_preview.h"

#include "model/drawing/score_draw_context.h"
#include "model/layout/line_staff.h"
#include "model/score/measure.h"

#include <utility>

namespace notavio {

TRectF CInsertPreview::Hide()
{
    m_row = nullptr;
    return std::exchange(m_area, {});
}

TRectF CInsertPreview::Move(const CLineStaff& row, TPointF pointer)
{
    const TRectF oldArea = Hide();
    m_context.SelectStaff(&row);
    const bool onStrings = row.IsTablature();
    m_step = onStrings ? m_context.YToLineStep(pointer.y) : m_context.YToStaffStep(pointer.y, false, 0);
    const int reach = onStrings ? 0 : 11;
    if (LineOf(m_step) < row.GetBottomStep() - reach || LineOf(m_step) > row.GetTopStep() + reach)
        return oldArea;

    m_row = &row;
    m_x = m_context.DeviceToX(pointer.x);
    m_hasLedgerLines = !onStrings;
    const CMeasure& measure = *row.FindMeasureAt(m_x, true).measure;
    m_bottomLine = measure.GetBottomLine();
    m_topLine = measure.GetTopLine();

    const double y = m_context.StepToY(m_step);
    const double margin = 2 * m_context.GetLineSpacing();
    m_area = TRectF{pointer.x, y, pointer.x, m_context.StepToY(kMiddleLine)}.Normalized().Inflated(margin, margin);
    return oldArea.United(m_area);
}

void CInsertPreview::Draw() const
{
    if (!m_row)
        return;
    constexpr Colour kGrey = 0x808080;
    m_context.SelectStaff(m_row);
    m_context.PushStyle(kGrey);
    if (m_hasLedgerLines)
        m_context.DrawLedgerLines(m_x, m_step, m_step, 1, 0, LedgerHeads::Normal, m_bottomLine, m_topLine);
    m_context.DrawNoteEllipse(m_x, m_step);
    m_context.PopSymbolStyle();
}

} // namespace notavio
