// The score view's mouse and keys.

#include "ui/framework/conversions.h"
#include "ui/framework/status_bar.h"
#include "ui/framework/workspace.h"
#include "ui/view/engine/page_position.h"
#include "ui/view/notavio4_view.h"

#include <QMouseEvent>

namespace notavio {

CViewRuler* CNotavio4View::GetDraggedRuler()
{
    if (m_verticalRuler.IsDragging())
        return &m_verticalRuler;
    return m_horizontalRuler.IsDragging() ? &m_horizontalRuler : nullptr;
}

void CNotavio4View::mousePressEvent(QMouseEvent* event)
{
    const QPoint client = event->position().toPoint();
    if (event->button() != Qt::LeftButton)
        return;
    if (client.y() < GetMargins().y())
        m_horizontalRuler.Press(client);
    else if (client.x() < GetMargins().x())
        m_verticalRuler.Press(client);
}

void CNotavio4View::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint client = event->position().toPoint();
    if (CViewRuler* ruler = GetDraggedRuler()) {
        ruler->Drag(client);
        update();
    } else if (!IsImagePane() && GetContentRect().contains(client)) {
        if (m_engine->FollowPointer(ToPoint(ClientToDocument(client))))
            OnPositionChanged();
        ShowPosition(ClientToDocument(client));
    }
    CScrollZoomView::mouseMoveEvent(event);
}

void CNotavio4View::mouseReleaseEvent(QMouseEvent* event)
{
    if (CViewRuler* ruler = GetDraggedRuler(); ruler && event->button() == Qt::LeftButton) {
        ruler->Release();
        OnPositionChanged();
    }
}

void CNotavio4View::leaveEvent(QEvent*)
{
    Workspace().StatusBar().SetPaneText(StatusPane::Position, {});
}

} // namespace notavio
