#include "platform/canvas/qt_canvas.h"

#include "platform/canvas/qt_fonts.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace notavio {
namespace {

QPointF ToQt(TPointF point)
{
    return {point.x, point.y};
}

QRectF ToQt(const TRectF& rect)
{
    return {rect.left, rect.top, rect.Width(), rect.Height()};
}

QPolygonF ToQt(std::span<const TPointF> points)
{
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const TPointF point : points)
        polygon.append(ToQt(point));
    return polygon;
}

} // namespace

CQtCanvas::CQtCanvas(QPainter& painter) : m_painter(painter), m_transform(painter.worldTransform())
{
    EnableTextMetrics();
    m_painter.save();
    m_painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                             QPainter::VerticalSubpixelPositioning);
}

CQtCanvas::~CQtCanvas()
{
    while (m_clipDepth > 0)
        CQtCanvas::PopClip();
    m_painter.restore();
}

void CQtCanvas::UseFill(Colour colour)
{
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(QColor(colour));
}

void CQtCanvas::UsePen(const TPen& pen)
{
    QPen qtPen(QColor(pen.colour), pen.width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    if (pen.style == LineStyle::Dashed)
        qtPen.setDashPattern({5, 5});
    else if (pen.style == LineStyle::Dotted)
        qtPen.setDashPattern({1.5, 2.5});
    m_painter.setPen(qtPen);
    m_painter.setBrush(Qt::NoBrush);
}

void CQtCanvas::UseTextColour(Colour colour)
{
    m_painter.setPen(QColor(colour));
}

void CQtCanvas::FillRect(const TRectF& rect, Colour colour)
{
    m_painter.fillRect(ToQt(rect), QColor(colour));
}

void CQtCanvas::FillPolygon(std::span<const TPointF> corners, Colour colour)
{
    UseFill(colour);
    m_painter.drawPolygon(ToQt(corners));
}

void CQtCanvas::FillEllipse(const TRectF& bounds, Colour colour)
{
    UseFill(colour);
    m_painter.drawEllipse(ToQt(bounds));
}

void CQtCanvas::FillCurves(std::span<const TPointF> points, Colour colour)
{
    if (points.empty())
        return;
    QPainterPath path(ToQt(points[0]));
    path.setFillRule(Qt::WindingFill);
    for (std::size_t index = 1; index + 2 < points.size(); index += 3)
        path.cubicTo(ToQt(points[index]), ToQt(points[index + 1]), ToQt(points[index + 2]));
    path.closeSubpath();
    UseFill(colour);
    m_painter.drawPath(path);
}

void CQtCanvas::DrawPolyline(std::span<const TPointF> points, const TPen& pen)
{
    UsePen(pen);
    m_painter.drawPolyline(ToQt(points));
}

void CQtCanvas::DrawEllipse(const TRectF& bounds, const TPen& pen)
{
    UsePen(pen);
    m_painter.drawEllipse(ToQt(bounds));
}

void CQtCanvas::DrawGlyph(const TPlacedGlyph& glyph, Colour colour)
{
    const double scale = glyph.size / kShapingSize;
    const double across = scale * glyph.stretch;
    const QTransform place = glyph.turned ? QTransform(0, across, -scale, 0, glyph.origin.x, glyph.origin.y)
                                          : QTransform(across, 0, 0, scale, glyph.origin.x, glyph.origin.y);
    UseTextColour(colour);
    m_painter.setWorldTransform(place * m_transform);
    m_painter.drawGlyphRun({}, ShapeMusicGlyph(glyph.code));
    m_painter.setWorldTransform(m_transform);
}

void CQtCanvas::DrawText(std::string_view text, TPointF origin, const TFont& font, Colour colour)
{
    if (text.empty() || font.size <= 0)
        return;
    const TShapedText& shaped = ShapeText(text, font);
    const double scale = font.size / kShapingSize;
    UseTextColour(colour);
    m_painter.setWorldTransform(QTransform(scale, 0, 0, scale, origin.x, origin.y) * m_transform);
    for (const QGlyphRun& run : shaped.runs)
        m_painter.drawGlyphRun({}, run);
    m_painter.setWorldTransform(m_transform);

    const auto drawRule = [&](double depthInEms) {
        const double top = origin.y + depthInEms * font.size;
        FillRect({origin.x, top, origin.x + shaped.width * scale, top + font.size / 20}, colour);
    };
    if (font.underline)
        drawRule(0.1);
    if (font.strikeOut)
        drawRule(-0.28);
}

void CQtCanvas::DrawInk(const TInkBitmap& bitmap, const TRectF& target, Colour colour)
{
    if (!bitmap.bits || target.IsEmpty())
        return;
    QImage image(bitmap.bits, bitmap.width, bitmap.height, bitmap.bytesPerRow, QImage::Format_Mono);
    image.setColorTable({qRgba(0, 0, 0, 0), QColor(colour).rgba()});
    m_painter.save();
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.drawImage(ToQt(target), image);
    m_painter.restore();
}

void CQtCanvas::PushClip(std::span<const TRectF> areas)
{
    m_painter.save();
    ++m_clipDepth;
    if (areas.size() <= 1) {
        m_painter.setClipRect(areas.empty() ? QRectF() : ToQt(areas[0]), Qt::IntersectClip);
        return;
    }
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const TRectF& area : areas)
        path.addRect(ToQt(area));
    m_painter.setClipPath(path, Qt::IntersectClip);
}

void CQtCanvas::PopClip()
{
    if (m_clipDepth == 0)
        return;
    --m_clipDepth;
    m_painter.restore();
}

} // namespace notavio
