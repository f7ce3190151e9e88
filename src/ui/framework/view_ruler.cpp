#include "ui/framework/view_ruler.h"

#include "ui/framework/theme.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace notavio {
namespace {

constexpr int kPickDistance = 5;
constexpr int kInnerLane = 15;
constexpr int kOuterLane = 5;
constexpr double kMarkerRadius = 4.5;
constexpr double kMinLabelDistance = 30;
constexpr double kMinTickDistance = 6;

} // namespace

CViewRuler::CViewRuler(Qt::Orientation orientation, IRulerOwner& owner) : m_orientation(orientation), m_owner(owner) {}

void CViewRuler::ClearMarkers()
{
    m_markers.clear();
    m_draggedCode = 0;
}

QPointF CViewRuler::ToClient(double along, double across) const
{
    return m_orientation == Qt::Horizontal ? QPointF(along, across) : QPointF(across, along);
}

QPoint CViewRuler::GetMarkerPoint(const TRulerMarker& marker) const
{
    const double along = Along(m_owner.GetRulerPage().topLeft()) + marker.position * m_owner.GetRulerZoom() / 100;
    return ToClient(along, marker.shape == MarkerShape::InnerArrow ? kInnerLane : kOuterLane).toPoint();
}

TRulerMarker* CViewRuler::FindDragged()
{
    const auto marker = std::ranges::find(m_markers, m_draggedCode, &TRulerMarker::code);
    return marker == m_markers.end() ? nullptr : &*marker;
}

void CViewRuler::Press(QPoint client)
{
    m_draggedCode = 0;
    m_moved = false;
    int nearest = std::numeric_limits<int>::max();
    for (const TRulerMarker& marker : m_markers) {
        const QPoint distance = GetMarkerPoint(marker) - client;
        if (std::abs(Along(distance)) <= kPickDistance && distance.manhattanLength() < nearest) {
            nearest = distance.manhattanLength();
            m_draggedCode = marker.code;
        }
    }
}

void CViewRuler::Drag(QPoint client)
{
    if (TRulerMarker* marker = FindDragged()) {
        const int pixels = Along(client - m_owner.GetRulerPage().topLeft());
        marker->position = std::max(0, static_cast<int>(pixels * 100 / m_owner.GetRulerZoom()));
        m_moved = true;
    }
}

void CViewRuler::Release()
{
    const TRulerMarker* marker = FindDragged();
    m_draggedCode = 0;
    if (marker && m_moved)
        m_owner.ApplyRulerDrag(marker->code, marker->position);
}

void CViewRuler::Draw(QPainter& painter, const QRect& client) const
{
    const int length = Along(client.bottomRight()) + 1;
    const QRect page = m_owner.GetRulerPage();
    const QRectF band(ToClient(kThickness, 0), ToClient(length, kThickness));

    painter.save();
    painter.setClipRect(band);
    painter.fillRect(band, GetShade(0.05));
    painter.fillRect(QRectF(ToClient(Along(page.topLeft()), 0), ToClient(Along(page.bottomRight()) + 1, kThickness)),
                     QGuiApplication::palette().base());
    DrawScale(painter, length);
    painter.fillRect(QRectF(ToClient(0, kThickness - 1), ToClient(length, kThickness)), GetShade(0.2));
    painter.setRenderHint(QPainter::Antialiasing);
    for (const TRulerMarker& marker : m_markers)
        DrawMarker(painter, marker);
    painter.restore();

    const auto dragged = std::ranges::find(m_markers, m_draggedCode, &TRulerMarker::code);
    if (dragged == m_markers.end())
        return;
    const int along = Along(GetMarkerPoint(*dragged));
    painter.setPen(QPen(QGuiApplication::palette().highlight(), 1, Qt::DashLine));
    painter.drawLine(ToClient(along, kThickness), ToClient(along, std::max(client.width(), client.height())));
}

void CViewRuler::DrawScale(QPainter& painter, int length) const
{
    const double unit = m_owner.GetRulerUnit();
    if (unit <= 0)
        return;

    // Halving and doubling keep the ticks apart at every zoom.
    int unitsPerLabel = 1;
    while (unitsPerLabel * unit < kMinLabelDistance)
        unitsPerLabel *= 2;
    int ticksPerLabel = 16;
    while (unitsPerLabel * unit / ticksPerLabel < kMinTickDistance)
        ticksPerLabel /= 2;
    const double tickDistance = unitsPerLabel * unit / ticksPerLabel;

    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(GetShade(0.7));
    const QColor tickColor = GetShade(0.35);
    const int origin = Along(m_owner.GetRulerPage().topLeft());
    for (int tick = static_cast<int>(-origin / tickDistance); origin + tick * tickDistance < length; ++tick) {
        const double along = std::floor(origin + tick * tickDistance);
        const int size = tick % (ticksPerLabel / 2) == 0 ? 6 : 3;
        painter.fillRect(QRectF(ToClient(along, kThickness - 1 - size), ToClient(along + 1, kThickness)), tickColor);
        if (tick % ticksPerLabel == 0)
            DrawLabel(painter, along, std::abs(tick / ticksPerLabel * unitsPerLabel));
    }
}

void CViewRuler::DrawLabel(QPainter& painter, double along, int number) const
{
    QRectF box(0, 0, kMinLabelDistance, kThickness);
    box.moveCenter(ToClient(along + 0.5, 7));
    painter.drawText(box, Qt::AlignCenter, QString::number(number));
}

void CViewRuler::DrawMarker(QPainter& painter, const TRulerMarker& marker) const
{
    const double along = Along(GetMarkerPoint(marker)) + 0.5;
    const double lane = marker.shape == MarkerShape::InnerArrow ? kInnerLane : kOuterLane;
    const double back = lane - kMarkerRadius;
    const double tip = lane + kMarkerRadius;
    const double shoulder = marker.shape == MarkerShape::OuterBlock ? tip : lane;
    const QPointF outline[] = {ToClient(along - kMarkerRadius, back), ToClient(along + kMarkerRadius, back),
                               ToClient(along + kMarkerRadius, shoulder), ToClient(along, tip),
                               ToClient(along - kMarkerRadius, shoulder)};
    const QColor fill = marker.color.isValid() ? marker.color : GetShade(0.3);
    painter.setPen(marker.color.isValid() ? fill.darker(140) : GetShade(0.65));
    painter.setBrush(fill);
    painter.drawPolygon(outline, std::size(outline));
}

} // namespace notavio
