// A view onto a document that is larger than its window. The client area is the window without its scroll bars. Bands
// along its top and left edges, the margins, are kept for rulers and do not scroll. "Document pixels" count from the
// top left corner of the whole document.

#pragma once

#include "ui/framework/view.h"

class QScrollBar;

namespace notavio {

enum class ScrollCode { LineBack, LineForward, PageBack, PageForward, Start, End, Position };

class CScrView : public CView {
public:
    explicit CScrView(CDocument& document);

    void SetMargins(int left, int top);
    QPoint GetMargins() const { return m_margins; }
    QRect GetClientRect() const;

    // The client area without the margins, in window coordinates and in document pixels.
    QRect GetContentRect() const;
    QRect GetVisibleRect() const;

    QPoint ClientToDocument(QPoint client) const { return client + GetScrollPosition() - m_margins; }
    QPoint DocumentToClient(QPoint point) const { return point - GetScrollPosition() + m_margins; }
    QPoint GetLastMousePoint() const { return m_lastMousePoint; }

    void SetScrollSizes(QSize total, QSize line);
    QSize GetTotalSize() const { return m_totalSize; }
    QPoint GetScrollPosition() const;
    int GetScrollLimit(Qt::Orientation bar) const;
    void ScrollHorz(ScrollCode code, int position = 0);
    void ScrollVert(ScrollCode code, int position = 0);
    void ScrollToPosition(QPoint position);

protected:
    // Paints the part of the document that needs it. The painter works in document pixels and spares the margins.
    virtual void OnDraw(QPainter& painter, const QRect& area) = 0;

    // Paints the margins, in window coordinates.
    virtual void OnDrawMargins(QPainter&) {}
    virtual void OnScrolled(Qt::Orientation) {}

    // Ctrl with the wheel; notches are positive away from the user.
    virtual void OnZoomWheel(double /*notches*/, QPoint /*client*/) {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QScrollBar* MakeScrollBar(Qt::Orientation orientation);
    void UpdateScrollBars();

    QScrollBar* m_horizontalBar;
    QScrollBar* m_verticalBar;
    QPoint m_margins;
    QSize m_totalSize{0, 0};
    QPoint m_lastMousePoint;
};

} // namespace notavio
