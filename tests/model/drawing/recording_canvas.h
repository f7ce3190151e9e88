// A canvas that remembers what was drawn on it.
#pragma once

#include "base/canvas.h"
#include "model/drawing/glyph.h"

#include <algorithm>
#include <vector>

namespace notavio {

class CRecordingCanvas : public ICanvas {
public:
    struct TFill {
        TRectF rect;
        Colour colour;
    };

    std::vector<TFill> rects;
    std::vector<std::vector<TPointF>> shapes;
    std::vector<TPlacedGlyph> glyphs;
    std::vector<std::string> texts;
    int clipDepth = 0;

    int Count(Glyph glyph) const
    {
        return static_cast<int>(std::ranges::count(glyphs, static_cast<char32_t>(glyph), &TPlacedGlyph::code));
    }

    void FillRect(const TRectF& rect, Colour colour) override { rects.push_back({rect, colour}); }
    void FillPolygon(std::span<const TPointF> corners, Colour) override { Keep(corners); }
    void FillEllipse(const TRectF&, Colour) override {}
    void FillCurves(std::span<const TPointF> points, Colour) override { Keep(points); }
    void DrawPolyline(std::span<const TPointF> points, const TPen&) override { Keep(points); }
    void DrawEllipse(const TRectF&, const TPen&) override {}
    void DrawGlyph(const TPlacedGlyph& glyph, Colour) override { glyphs.push_back(glyph); }
    void DrawText(std::string_view text, TPointF, const TFont&, Colour) override { texts.emplace_back(text); }
    void DrawInk(const TInkBitmap&, const TRectF&, Colour) override {}
    void PushClip(std::span<const TRectF>) override { ++clipDepth; }
    void PopClip() override { --clipDepth; }

private:
    void Keep(std::span<const TPointF> points) { shapes.emplace_back(points.begin(), points.end()); }
};

} // namespace notavio
