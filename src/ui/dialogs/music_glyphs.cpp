#include "ui/dialogs/music_glyphs.h"

#include "platform/canvas/qt_fonts.h"

#include <QPainter>

namespace notavio {

void DrawMusicGlyph(QPainter& painter, char32_t code, QPointF origin, double emSize, const QColor& colour)
{
    const double scale = emSize / kShapingSize;
    painter.save();
    painter.setPen(colour);
    painter.setTransform(QTransform(scale, 0, 0, scale, origin.x(), origin.y()), true);
    painter.drawGlyphRun({}, ShapeMusicGlyph(code));
    painter.restore();
}

} // namespace notavio
