// A ruler along the top or left edge of a view, with markers that the user can drag. Marker positions are in page
// units from the page's edge.

#pragma once

#include <QColor>
#include <QRect>

#include <vector>

class QPainter;

namespace notavio {

class IRulerOwner {
public:
    virtual ~IRulerOwner() = default;

    // The page that is measured, in client pixels.
    virtual QRect GetRulerPage() const = 0;

    // Pixels per 100 page units, and per inch or centimetre.
    virtual double GetRulerZoom() const = 0;
    virtual double GetRulerUnit() const = 0;

    virtual void ApplyRulerDrag(int code, int position) = 0;
};

// Markers stand in two lanes, so that two at the same position can both be picked.
enum class MarkerShape { InnerArrow, OuterArrow, OuterBlock };

struct TRulerMarker {
    int position = 0;
    int code = 0; // never 0
    MarkerShape shape = MarkerShape::InnerArrow;
    QColor color{}; // invalid: the theme's
};

class CViewRuler {
public:
    static constexpr int kThickness = 20;

    CViewRuler(Qt::Orientation orientation, IRulerOwner& owner);

    void AddMarker(const TRulerMarker& marker) { m_markers.push_back(marker); }
    void ClearMarkers();
    const std::vector<TRulerMarker>& GetMarkers() const { return m_markers; }

    // Where a marker is drawn, in client pixels.
    QPoint GetMarkerPoint(const TRulerMarker& marker) const;

    bool IsDragging() const { return m_draggedCode != 0; }
    void Press(QPoint client);
    void Drag(QPoint client);

    // Hands the position of a marker that was moved to the owner.
    void Release();

    // Draws the ruler and, during a drag, a guide across the client area.
    void Draw(QPainter& painter, const QRect& client) const;

private:
    int Along(QPoint point) const { return m_orientation == Qt::Horizontal ? point.x() : point.y(); }
    QPointF ToClient(double along, double across) const;
    TRulerMarker* FindDragged();
    void DrawScale(QPainter& painter, int length) const;
    void DrawLabel(QPainter& painter, double along, int number) const;
    void DrawMarker(QPainter& painter, const TRulerMarker& marker) const;

    Qt::Orientation m_orientation;
    IRulerOwner& m_owner;
    std::vector<TRulerMarker> m_markers;
    int m_draggedCode = 0;
    bool m_moved = false;
};

} // namespace notavio
