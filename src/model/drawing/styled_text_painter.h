// Lays out, measures and draws lines of text in one of a score's text styles. Lengths are in device units at the
// zoom given; at a zoom of 100 they are page units. Places within a line are byte offsets into its UTF-8 text.
#pragma once

#include "base/canvas.h"

#include <span>
#include <string>
#include <vector>

namespace notavio {

class CETextStyleMgr;

struct TTextPlace {
    int line = 0;
    int offset = 0;

    auto operator<=>(const TTextPlace&) const = default;
};

class CStyledTextPainter {
public:
    // A centred text hangs from the middle of its top edge, any other from its top left corner.
    CStyledTextPainter(std::span<const std::string> lines, const CETextStyleMgr& styles, int style, double zoom,
                       bool centred = false);
    // Breaks the text at line feeds.
    CStyledTextPainter(std::string_view text, const CETextStyleMgr& styles, int style, double zoom,
                       bool centred = false);

    double GetLineHeight() const { return m_font.size; }
    double GetHeight() const { return GetLineHeight() * static_cast<double>(m_lines.size()); }
    double GetPrefixWidth(TTextPlace place) const;
    double GetLineWidth(int line) const;
    double GetMaxLineWidth() const;
    // The place between two characters that is nearest to a point counted from the text's anchor.
    TTextPlace HitTest(TPointF point) const;

    void Draw(ICanvas& canvas, TPointF anchor, Colour colour) const;
    void DrawCaret(ICanvas& canvas, TPointF anchor, TTextPlace place, Colour colour) const;
    void DrawSelection(ICanvas& canvas, TPointF anchor, TTextPlace from, TTextPlace to, Colour colour) const;

private:
    std::string_view GetLine(int line) const;
    double GetLineLeft(int line) const;
    TRectF GetBand(TPointF anchor, int line, double from, double to) const;

    std::vector<std::string> m_lines;
    TFont m_font;
    bool m_centred;
};

// The width of one line of text in page units. It needs no device.
int MeasureStyledText(const CETextStyleMgr& styles, int style, std::string_view text);

// How far a line's baseline lies below its top, in line heights.
constexpr double kBaselineDepth = 0.784;

} // namespace notavio
