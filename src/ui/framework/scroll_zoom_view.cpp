#include "ui/framework/scroll_zoom_view.h"

#include "ui/framework/command_table.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace notavio {
namespace {

constexpr std::array kZoomSteps{8, 10, 12, 14, 16, 20, 25, 33, 50, 100, 200, 400, 800, 1600};
constexpr double kHundredPageUnitsPerInch = 91.44;
constexpr double kZoomPerNotch = 1.2;
constexpr double kPercentTolerance = 0.01;

// The strip of desk that stays visible around a fitted page, in pixels.
constexpr int kFitBorder = 12;

} // namespace

double CScrollZoomView::PercentToZoom(double percent) const
{
    return percent / 100 * logicalDpiX() / kHundredPageUnitsPerInch;
}

double CScrollZoomView::GetDisplayZoom() const
{
    return m_zoom / PercentToZoom(1);
}

void CScrollZoomView::SetZoom(double zoom)
{
    m_zoom = std::clamp(zoom, PercentToZoom(kZoomSteps.front()), PercentToZoom(kZoomSteps.back()));
}

void CScrollZoomView::ZoomAt(double zoom, QPoint client)
{
    const double oldZoom = m_zoom;
    const QPointF anchor = ClientToDocument(client);
    SetZoom(zoom);
    if (oldZoom > 0)
        ScrollToPoint((anchor * m_zoom / oldZoom).toPoint() - (client - GetMargins()));
}

void CScrollZoomView::ScrollToPoint(QPoint point)
{
    ScrollToPosition(point);
}

void CScrollZoomView::ZoomBy(QPoint point, double factor)
{
    ZoomAt(m_zoom * factor, DocumentToClient(point));
}

void CScrollZoomView::ZoomToRect(const QRect& rect)
{
    const QRectF area = QRectF(rect).normalized();
    const QSizeF content = GetContentRect().size();
    const double oldZoom = m_zoom;
    if (area.isEmpty() || oldZoom <= 0)
        return;
    SetZoom(oldZoom * std::min(content.width() / area.width(), content.height() / area.height()));
    ScrollToPoint((area.center() * m_zoom / oldZoom - QPointF(content.width(), content.height()) / 2).toPoint());
}

void CScrollZoomView::ZoomToPercent(double percent)
{
    // At the top or left end of the document the user expects to stay there.
    const QRect content = GetContentRect();
    const QPoint position = GetScrollPosition();
    ZoomAt(PercentToZoom(percent), {position.x() == 0 ? content.left() : content.center().x(),
                                    position.y() == 0 ? content.top() : content.center().y()});
}

void CScrollZoomView::ZoomToPage(Qt::Orientation fit)
{
    const QSize page = GetPageSize();
    if (page.isEmpty())
        return;
    const QSizeF room = GetContentRect().size() - QSize(2 * kFitBorder, 2 * kFitBorder);
    SetZoom(m_zoom * (fit == Qt::Horizontal ? room.width() / page.width() : room.height() / page.height()));
    ScrollToPoint(GetPageRect().topLeft() - QPoint(kFitBorder, kFitBorder));
}

void CScrollZoomView::StepZoom(int direction)
{
    const double percent = GetDisplayZoom();
    const auto above = std::ranges::upper_bound(kZoomSteps, percent + kPercentTolerance);
    const auto notBelow = std::ranges::lower_bound(kZoomSteps, percent - kPercentTolerance);
    if (direction > 0 && above != kZoomSteps.end())
        ZoomToPercent(*above);
    else if (direction < 0 && notBelow != kZoomSteps.begin())
        ZoomToPercent(*(notBelow - 1));
}

void CScrollZoomView::OnZoomWheel(double notches, QPoint client)
{
    ZoomAt(m_zoom * std::pow(kZoomPerNotch, notches), client);
}

void AddZoomCommands(CCommandTable& commands)
{
    using View = CScrollZoomView;
    const QString menu = "View:10/&Zoom";
    const QString toolBar = "Main:40";
    commands.Add<View>({"view.zoom-out", "Zoom &Out", menu, "Ctrl+-", "zoom-out", toolBar})
        .Run([](View& view) { view.StepZoom(-1); })
        .EnabledIf([](View& view) { return view.GetDisplayZoom() > kZoomSteps.front() + kPercentTolerance; });
    commands.Add<View>({"view.zoom-in", "Zoom &In", menu, "Ctrl++; Ctrl+=", "zoom-in", toolBar})
        .Run([](View& view) { view.StepZoom(1); })
        .EnabledIf([](View& view) { return view.GetDisplayZoom() < kZoomSteps.back() - kPercentTolerance; });
    commands.Add<View>({"view.fit-width", "Fit Page &Width", menu, "", "fit-width", toolBar}).Run([](View& view) {
        view.ZoomToPage(Qt::Horizontal);
    });
    commands.Add<View>({"view.fit-height", "Fit Page &Height", menu, "", "fit-height", toolBar}).Run([](View& view) {
        view.ZoomToPage(Qt::Vertical);
    });

    for (const int percent : kZoomSteps) {
        const QString number = QString::number(percent);
        commands.Add<View>({"view.zoom-" + number, number + " %", menu + ":1", percent == 100 ? "Ctrl+0" : ""})
            .Run([percent](View& view) { view.ZoomToPercent(percent); })
            .RadioIf([percent](View& view) { return std::abs(view.GetDisplayZoom() - percent) < kPercentTolerance; });
    }
}

} // namespace notavio
