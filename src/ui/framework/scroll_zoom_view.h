// A scrolling view of pages that can be magnified. The zoom is in pixels per 100 page units (of 1/9144 inch); the
// display zoom is what the user reads, in percent of the paper's true size.

#pragma once

#include "ui/framework/scr_view.h"

namespace notavio {

class CCommandTable;

class CScrollZoomView : public CScrView {
public:
    using CScrView::CScrView;

    // 0 until a zoom was chosen.
    double GetZoom() const { return m_zoom; }
    double GetDisplayZoom() const;
    double PercentToZoom(double percent) const;

    // Limits the zoom to the range of the zoom commands. The scroll position is the caller's business.
    virtual void SetZoom(double zoom);

    // Keeps the place under a client point where it is.
    virtual void ZoomAt(double zoom, QPoint client);

    // Brings a point in document pixels to the top left corner.
    virtual void ScrollToPoint(QPoint point);

    // The zoom gestures: magnify around a point, or fill the window with a rectangle, both in document pixels.
    void ZoomBy(QPoint point, double factor);
    void ZoomToRect(const QRect& rect);

    void ZoomToPercent(double percent);
    void ZoomToPage(Qt::Orientation fit);

    // To the next of the menu's percentages, upwards (1) or downwards (-1).
    void StepZoom(int direction);

    // In document pixels at the present zoom.
    virtual QSize GetDocSize() const { return {0, 0}; }
    virtual QRect GetPageRect() const { return {}; }
    QSize GetPageSize() const { return GetPageRect().size(); }

protected:
    void OnZoomWheel(double notches, QPoint client) override;

private:
    double m_zoom = 0;
};

void AddZoomCommands(CCommandTable& commands);

} // namespace notavio
