// The surface that scores are drawn on: a window, a picture, a printer or a PDF file. Coordinates are real numbers in
// the device's units, y downwards. A canvas keeps no pen or font between calls; only clips nest.

#pragma once

#include "base/geometry.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace notavio {

// 0xRRGGBB.
using Colour = std::uint32_t;

constexpr Colour kBlack = 0x000000;
constexpr Colour kWhite = 0xFFFFFF;

enum class LineStyle { Solid, Dashed, Dotted };

struct TPen {
    Colour colour = kBlack;
    double width = 1;
    LineStyle style = LineStyle::Solid;
};

struct TFont {
    std::string face;
    double size = 0; // of the em
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const TFont&) const = default;
};

// A character of the music font.
struct TPlacedGlyph {
    char32_t code = 0;
    TPointF origin;
    double size = 0;     // of the em
    double stretch = 1;  // of its width alone
    bool turned = false; // by a quarter, so that it runs downwards
};

// Rows of one bit a pixel, the leftmost in the highest bit; a set bit is ink.
struct TInkBitmap {
    const std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
};

class ICanvas {
public:
    virtual ~ICanvas() = default;

    virtual void FillRect(const TRectF& rect, Colour colour) = 0;
    virtual void FillPolygon(std::span<const TPointF> corners, Colour colour) = 0;
    virtual void FillEllipse(const TRectF& bounds, Colour colour) = 0;
    // A closed outline of cubic curves: a start, then two control points and an end for each curve.
    virtual void FillCurves(std::span<const TPointF> points, Colour colour) = 0;
    virtual void DrawPolyline(std::span<const TPointF> points, const TPen& pen) = 0;
    virtual void DrawEllipse(const TRectF& bounds, const TPen& pen) = 0;
    virtual void DrawGlyph(const TPlacedGlyph& glyph, Colour colour) = 0;
    // The origin is the left end of the baseline.
    virtual void DrawText(std::string_view text, TPointF origin, const TFont& font, Colour colour) = 0;
    // Stretched over the target; the paper is transparent.
    virtual void DrawInk(const TInkBitmap& bitmap, const TRectF& target, Colour colour) = 0;

    // Confines drawing to the union of the areas, within the clips already pushed.
    virtual void PushClip(std::span<const TRectF> areas) = 0;
    virtual void PopClip() = 0;
};

// Text is never hinted, so its width grows in proportion to the size and is the same on every device.
class ITextMetrics {
public:
    virtual ~ITextMetrics() = default;

    // Called from any thread.
    virtual double GetTextWidth(std::string_view text, const TFont& font) const = 0;
};

// In the unit of the font's size. Until the platform's metrics are installed, this is an estimate for a book face.
double GetTextWidth(std::string_view text, const TFont& font);
void InstallTextMetrics(const ITextMetrics* metrics);

} // namespace notavio
