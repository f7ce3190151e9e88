#include "model/drawing/styled_text_painter.h"

#include "base/text.h"
#include "model/drawing/text_styles.h"

#include <algorithm>
#include <cmath>

namespace notavio {

CStyledTextPainter::CStyledTextPainter(std::span<const std::string> lines, const CETextStyleMgr& styles, int style,
                                       double zoom, bool centred)
    : m_lines(lines.begin(), lines.end()), m_font(styles.GetStyle(style).GetFont()), m_centred(centred)
{
    m_font.size *= zoom * 0.01;
}

CStyledTextPainter::CStyledTextPainter(std::string_view text, const CETextStyleMgr& styles, int style, double zoom,
                                       bool centred)
    : CStyledTextPainter(std::span<const std::string>{}, styles, style, zoom, centred)
{
    for (const std::string_view line : Split(text, '\n'))
        m_lines.emplace_back(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
}

std::string_view CStyledTextPainter::GetLine(int line) const
{
    return line >= 0 && line < static_cast<int>(m_lines.size()) ? m_lines[line] : std::string_view{};
}

double CStyledTextPainter::GetLineLeft(int line) const
{
    return m_centred ? -GetLineWidth(line) / 2 : 0;
}

double CStyledTextPainter::GetPrefixWidth(TTextPlace place) const
{
    return GetTextWidth(GetLine(place.line).substr(0, std::max(place.offset, 0)), m_font);
}

double CStyledTextPainter::GetLineWidth(int line) const
{
    return GetTextWidth(GetLine(line), m_font);
}

double CStyledTextPainter::GetMaxLineWidth() const
{
    double widest = 0;
    for (const std::string& line : m_lines)
        widest = std::max(widest, GetTextWidth(line, m_font));
    return widest;
}

TTextPlace CStyledTextPainter::HitTest(TPointF point) const
{
    if (m_lines.empty() || GetLineHeight() <= 0)
        return {};
    const int line = static_cast<int>(std::clamp(point.y / GetLineHeight(), 0.0, m_lines.size() - 1.0));
    const double x = point.x - GetLineLeft(line);
    const std::string_view text = GetLine(line);
    const int length = static_cast<int>(text.size());

    TTextPlace nearest{line, 0};
    double nearestDistance = std::abs(x);
    for (int offset = 1; offset <= length; ++offset) {
        const bool insideCharacter = offset < length && (text[offset] & 0xC0) == 0x80;
        if (insideCharacter)
            continue;
        const double distance = std::abs(x - GetPrefixWidth({line, offset}));
        if (distance < nearestDistance) {
            nearest.offset = offset;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void CStyledTextPainter::Draw(ICanvas& canvas, TPointF anchor, Colour colour) const
{
    for (int line = 0; line < static_cast<int>(m_lines.size()); ++line) {
        const TPointF offset{GetLineLeft(line), (line + kBaselineDepth) * GetLineHeight()};
        canvas.DrawText(m_lines[line], anchor + offset, m_font, colour);
    }
}

TRectF CStyledTextPainter::GetBand(TPointF anchor, int line, double from, double to) const
{
    const TRectF band{from, line * GetLineHeight(), to, (line + 1) * GetLineHeight()};
    return band.Moved(anchor.x + GetLineLeft(line), anchor.y).Inflated(0, GetLineHeight() / 10);
}

void CStyledTextPainter::DrawCaret(ICanvas& canvas, TPointF anchor, TTextPlace place, Colour colour) const
{
    const double x = GetPrefixWidth(place);
    canvas.FillRect(GetBand(anchor, place.line, x - 1, x + 1), colour);
}

void CStyledTextPainter::DrawSelection(ICanvas& canvas, TPointF anchor, TTextPlace from, TTextPlace to,
                                       Colour colour) const
{
    if (to < from)
        std::swap(from, to);
    for (int line = from.line; line <= to.line; ++line) {
        const double left = line == from.line ? GetPrefixWidth(from) : 0;
        const double right = line == to.line ? GetPrefixWidth(to) : GetLineWidth(line);
        canvas.FillRect(GetBand(anchor, line, left, right), colour);
    }
}

int MeasureStyledText(const CETextStyleMgr& styles, int style, std::string_view text)
{
    constexpr double kWidestText = 1 << 24;
    return static_cast<int>(std::ceil(std::min(GetTextWidth(text, styles.GetStyle(style).GetFont()), kWidestText)));
}

} // namespace notavio
