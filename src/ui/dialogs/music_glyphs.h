// Glyphs of the music font in the small pictures of dialogs.

#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

namespace notavio {

// The origin is the glyph's own, on its baseline; one em is four staff spaces.
void DrawMusicGlyph(QPainter& painter, char32_t code, QPointF origin, double emSize, const QColor& colour);

} // namespace notavio
