// A canvas on a QPainter, in the painter's current coordinates. It leaves the painter as it found it.

#pragma once

#include "base/canvas.h"

#include <QTransform>

class QPainter;

namespace notavio {

class CQtCanvas : public ICanvas {
public:
    explicit CQtCanvas(QPainter& painter);
    ~CQtCanvas() override;
    CQtCanvas(const CQtCanvas&) = delete;
    CQtCanvas& operator=(const CQtCanvas&) = delete;

    void FillRect(const TRectF& rect, Colour colour) override;
    void FillPolygon(std::span<const TPointF> corners, Colour colour) override;
    void FillEllipse(const TRectF& bounds, Colour colour) override;
    void FillCurves(std::span<const TPointF> points, Colour colour) override;
    void DrawPolyline(std::span<const TPointF> points, const TPen& pen) override;
    void DrawEllipse(const TRectF& bounds, const TPen& pen) override;
    void DrawGlyph(const TPlacedGlyph& glyph, Colour colour) override;
    void DrawText(std::string_view text, TPointF origin, const TFont& font, Colour colour) override;
    void DrawInk(const TInkBitmap& bitmap, const TRectF& target, Colour colour) override;
    void PushClip(std::span<const TRectF> areas) override;
    void PopClip() override;

private:
    void UseFill(Colour colour);
    void UsePen(const TPen& pen);
    void UseTextColour(Colour colour);

    QPainter& m_painter;
    QTransform m_transform;
    int m_clipDepth = 0;
};

} // namespace notavio
