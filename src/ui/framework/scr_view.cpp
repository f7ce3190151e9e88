#include "ui/framework/scr_view.h"

#include "ui/framework/document.h"
#include "ui/framework/theme.h"

#include <QCoreApplication>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace notavio {
namespace {

constexpr int kScrollBarWidth = 14;

void Scroll(QScrollBar& bar, ScrollCode code, int position)
{
    switch (code) {
    case ScrollCode::LineBack: return bar.triggerAction(QScrollBar::SliderSingleStepSub);
    case ScrollCode::LineForward: return bar.triggerAction(QScrollBar::SliderSingleStepAdd);
    case ScrollCode::PageBack: return bar.triggerAction(QScrollBar::SliderPageStepSub);
    case ScrollCode::PageForward: return bar.triggerAction(QScrollBar::SliderPageStepAdd);
    case ScrollCode::Start: return bar.triggerAction(QScrollBar::SliderToMinimum);
    case ScrollCode::End: return bar.triggerAction(QScrollBar::SliderToMaximum);
    case ScrollCode::Position: return bar.setValue(position);
    }
}

} // namespace

CScrView::CScrView(CDocument& document)
    : CView(document), m_horizontalBar(MakeScrollBar(Qt::Horizontal)), m_verticalBar(MakeScrollBar(Qt::Vertical))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

QScrollBar* CScrView::MakeScrollBar(Qt::Orientation orientation)
{
    auto* bar = new QScrollBar(orientation, this);
    bar->setRange(0, 0);
    bar->setCursor(Qt::ArrowCursor);
    bar->setAttribute(Qt::WA_NoMousePropagation);
    SetThemedStyle(*bar, R"(
        QScrollBar { background: shade(0); border: none; }
        QScrollBar::handle { background: shade(28); border-radius: 4px; margin: 3px; }
        QScrollBar::handle:horizontal { min-width: 32px; }
        QScrollBar::handle:vertical { min-height: 32px; }
        QScrollBar::handle:hover { background: shade(45); }
        QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
        QScrollBar::add-page, QScrollBar::sub-page { background: none; })");
    connect(bar, &QScrollBar::valueChanged, this, [this, orientation] {
        update();
        OnScrolled(orientation);
    });
    return bar;
}

void CScrView::SetMargins(int left, int top)
{
    m_margins = {left, top};
    UpdateScrollBars();
}

QRect CScrView::GetClientRect() const
{
    return rect().adjusted(0, 0, -kScrollBarWidth, -kScrollBarWidth);
}

QRect CScrView::GetContentRect() const
{
    return GetClientRect().adjusted(m_margins.x(), m_margins.y(), 0, 0);
}

QRect CScrView::GetVisibleRect() const
{
    return {GetScrollPosition(), GetContentRect().size()};
}

void CScrView::SetScrollSizes(QSize total, QSize line)
{
    m_totalSize = total;
    m_horizontalBar->setSingleStep(std::max(1, line.width()));
    m_verticalBar->setSingleStep(std::max(1, line.height()));
    UpdateScrollBars();
}

void CScrView::UpdateScrollBars()
{
    const QSize content = GetContentRect().size().expandedTo({1, 1});
    m_horizontalBar->setPageStep(content.width());
    m_verticalBar->setPageStep(content.height());
    m_horizontalBar->setMaximum(std::max(0, m_totalSize.width() - content.width()));
    m_verticalBar->setMaximum(std::max(0, m_totalSize.height() - content.height()));
}

QPoint CScrView::GetScrollPosition() const
{
    return {m_horizontalBar->value(), m_verticalBar->value()};
}

int CScrView::GetScrollLimit(Qt::Orientation bar) const
{
    return (bar == Qt::Horizontal ? m_horizontalBar : m_verticalBar)->maximum();
}

void CScrView::ScrollHorz(ScrollCode code, int position)
{
    Scroll(*m_horizontalBar, code, position);
}

void CScrView::ScrollVert(ScrollCode code, int position)
{
    Scroll(*m_verticalBar, code, position);
}

void CScrView::ScrollToPosition(QPoint position)
{
    m_horizontalBar->setValue(position.x());
    m_verticalBar->setValue(position.y());
}

void CScrView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect client = GetClientRect();
    painter.fillRect(rect(), palette().window());
    if (GetDocument().IsBusy()) {
        painter.fillRect(client, GetDeskColor());
        painter.drawText(client.adjusted(8, 6, 0, 0), Qt::AlignLeft | Qt::AlignTop, "Please Wait...");
        return;
    }

    const QRect area = event->rect() & GetContentRect();
    if (!area.isEmpty()) {
        const QPoint offset = DocumentToClient({0, 0});
        painter.fillRect(area, GetDeskColor());
        painter.save();
        painter.setClipRect(area);
        painter.translate(offset);
        OnDraw(painter, area.translated(-offset));
        painter.restore();
    }
    painter.setClipRect(client);
    OnDrawMargins(painter);
}

void CScrView::resizeEvent(QResizeEvent*)
{
    const QSize client = GetClientRect().size();
    m_horizontalBar->setGeometry(0, client.height(), client.width(), kScrollBarWidth);
    m_verticalBar->setGeometry(client.width(), 0, kScrollBarWidth, client.height());
    UpdateScrollBars();
}

void CScrView::wheelEvent(QWheelEvent* event)
{
    const QPointF notches = QPointF(event->angleDelta()) / QWheelEvent::DefaultDeltasPerStep;
    if (event->modifiers() & Qt::ControlModifier)
        OnZoomWheel(notches.y(), event->position().toPoint());
    else {
        QPoint distance = event->pixelDelta();
        if (distance.isNull())
            distance = (notches * m_verticalBar->singleStep()).toPoint();
        if (event->modifiers() & Qt::ShiftModifier)
            distance = distance.transposed();
        ScrollToPosition(GetScrollPosition() - distance);
    }

    // Something else lies under the pointer now.
    QMouseEvent move(QEvent::MouseMove, event->position(), event->globalPosition(), Qt::NoButton, event->buttons(),
                     event->modifiers());
    QCoreApplication::sendEvent(this, &move);
    event->accept();
}

void CScrView::mouseMoveEvent(QMouseEvent* event)
{
    m_lastMousePoint = event->position().toPoint();
}

void CScrView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left: return ScrollHorz(ScrollCode::LineBack);
    case Qt::Key_Right: return ScrollHorz(ScrollCode::LineForward);
    case Qt::Key_Up: return ScrollVert(ScrollCode::LineBack);
    case Qt::Key_Down: return ScrollVert(ScrollCode::LineForward);
    case Qt::Key_Home: return ScrollVert(ScrollCode::Start);
    case Qt::Key_End: return ScrollVert(ScrollCode::End);
    default: CView::keyPressEvent(event);
    }
}

} // namespace notavio
