// The music font and the text fonts as Qt provides them. Everything is shaped once, unhinted, at one large size and
// scaled when drawn, so that it takes the same room on every device. A QGuiApplication must exist.

#pragma once

#include "base/canvas.h"

#include <QGlyphRun>
#include <QList>

namespace notavio {

// The size of the em that glyph runs are shaped at.
constexpr int kShapingSize = 256;

struct TShapedText {
    // Their origin is the left end of the baseline.
    QList<QGlyphRun> runs;
    double width = 0;
};

// Both are cached for each thread; the result is valid until that thread's next call.
const TShapedText& ShapeText(std::string_view text, const TFont& font);
const QGlyphRun& ShapeMusicGlyph(char32_t code);

// From here on, the model measures text with the real fonts. Call it before a score is laid out.
void EnableTextMetrics();

} // namespace notavio
