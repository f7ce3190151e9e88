// Symbols that stretch over a distance: beams, slurs, brackets, lines and wedges. Bare numbers are in staff spaces.

#include "base/settings/setting_choices.h"
#include "model/drawing/score_draw_context.h"
#include "model/score/staff_position.h"

#include <algorithm>
#include <cmath>

namespace notavio {
namespace {

// In 1/256 steps.
struct TBeamSize {
    int thickness;
    int distance;
};
constexpr TBeamSize kBeam{246, 375};
constexpr TBeamSize kSmallBeam{126, 187};
constexpr int kMostBeams = 8;

constexpr double kSlurThickness = 0.2;

// Negative below the middle line of the selected row.
int HeightOverMiddleLine(int position)
{
    const StaffSelector staff = StaffOf(FromFine(position));
    if (staff != StaffSelector::Own)
        return staff == StaffSelector::Above ? 1 : -1;
    return WithoutStaffFine(position) - ToFine(kMiddleLine);
}

} // namespace

void CScoreDrawContext::DrawBeamSegment(int length, int rise, int x, int clipLeft, int clipRight, int outerEdge,
                                        int depth)
{
    clipLeft = std::max(clipLeft, x);
    clipRight = std::min(clipRight, x + length);
    if (!m_canvas || length <= 0 || clipLeft >= clipRight)
        return;

    // The ends cover the stems there.
    const double left = GetStemLeft(clipLeft);
    const double right = GetStemLeft(clipRight) + GetStemWidth();
    const double slope = (PositionToY(outerEdge + rise) - PositionToY(outerEdge)) / ToDevice(length);
    double startY = PositionToY(outerEdge);
    double thickness = PositionToY(outerEdge + depth) - startY;
    if (rise == 0) {
        startY = SnapToGrid(startY);
        thickness = std::copysign(SnapThickness(std::abs(thickness)), thickness);
    }
    const double leftY = startY + slope * (left - XToDevice(x));
    const double rightY = startY + slope * (right - XToDevice(x));
    const TPointF corners[] = {{left, leftY}, {right, rightY}, {right, rightY + thickness}, {left, leftY + thickness}};
    m_canvas->FillPolygon(corners, GetInk());
}

void CScoreDrawContext::DrawBeam(int count, int length, int rise, int x, int clipLeft, int clipRight, int position,
                                 bool below, bool small)
{
    const TBeamSize size = small ? kSmallBeam : kBeam;
    const int inwards = below ? 1 : -1;
    for (int line = 0; line < std::min(count, kMostBeams); ++line) {
        DrawBeamSegment(length, rise, x, clipLeft, clipRight, position + inwards * line * size.distance,
                        inwards * size.thickness);
    }
}

void CScoreDrawContext::DrawTremoloBeam(int count, int length, int rise, int x, int clipLeft, int clipRight,
                                        int position, bool below)
{
    const int inwards = below ? 1 : -1;
    for (int line = 0; line < std::min(count, kMostBeams); ++line) {
        // Only the first bar joins the stems; the others are lighter and stop short of them.
        const int gap = line == 0 ? 0 : GetStaffLayout().row.lineSpacing / 2;
        DrawBeamSegment(length, rise, x, std::max(clipLeft, x + gap), std::min(clipRight, x + length - gap),
                        position + inwards * line * kBeam.distance,
                        inwards * (line == 0 ? kBeam.thickness : kBeam.thickness * 3 / 4));
    }
}

void CScoreDrawContext::DrawSlur(std::span<const TCurvePoint, 4> points, int clipLeft, int clipRight)
{
    const CPieceClip clip(*this, {points[0].x, clipLeft, clipRight, points[3].x});
    TPointF curve[4];
    for (std::size_t index = 0; index < points.size(); ++index)
        curve[index] = {XToDevice(points[index].x), PositionToY(points[index].position)};
    DrawCurve(curve, std::max(kSlurThickness * GetLineSpacing(), HasPixelGrid() ? 1.4 : 0));
}

void CScoreDrawContext::DrawTupletBracket(const TSpannerSpan& span, int startPosition, int endPosition,
                                          std::string_view number, setting::TupletStyle style, bool halfSize,
                                          bool numberInside)
{
    using enum setting::TupletStyle;
    const CPieceClip clip(*this, span);
    const double space = GetLineSpacing();
    const double size = halfSize ? space / 2 : space;
    const bool low = HeightOverMiddleLine(startPosition) < 0;
    const double outwards = low ? 1 : -1;
    const TPointF start{XToDevice(span.start), PositionToY(startPosition)};
    const TPointF end{XToDevice(span.end), PositionToY(endPosition)};

    if (style == Flat || style == Beamed) {
        const TPointF hook{0, -outwards * 0.8 * size};
        StrokeLines({start + hook, start, end, end + hook}, GetStemWidth());
    } else if (style == Round) {
        const double quarter = (end.x - start.x) / 4;
        const TPointF curve[] = {start, start + TPointF{quarter, outwards * space},
                                 end + TPointF{-quarter, outwards * space}, end};
        DrawCurve(curve, kSlurThickness * space);
    }

    const bool numberBelow = low != numberInside;
    const double distance = style == Round && !numberInside ? 1.1 * space : 0.4 * space;
    const double height = m_fonts.GetFont(ScoreFont::Tuplet, size).size * kCapitalHeight;
    const TPointF middle = (start + end) * 0.5;
    // Without a bracket the number takes the bracket's place.
    const double offset = style == None ? height / 2 : numberBelow ? distance + height : -distance;
    WriteText(ScoreFont::Tuplet, size, number, middle.x, middle.y + offset, Align::Centre);
}

void CScoreDrawContext::DrawHairpin(const TSpannerSpan& span, bool crescendo, int upperLip, int lowerLip)
{
    const CPieceClip clip(*this, span);
    const double point = XToDevice(crescendo ? span.start : span.end);
    const double mouth = XToDevice(crescendo ? span.end : span.start);
    const double upper = PositionToY(upperLip);
    const double lower = PositionToY(lowerLip);
    StrokeLines({{mouth, upper}, {point, (upper + lower) / 2}, {mouth, lower}}, GetStemWidth());
}

void CScoreDrawContext::DrawGlissando(const TSpannerSpan& span, int startPosition, int endPosition)
{
    const CPieceClip clip(*this, span);
    StrokeLines({{XToDevice(span.start), PositionToY(startPosition)}, {XToDevice(span.end), PositionToY(endPosition)}},
                GetThinStroke());
}

void CScoreDrawContext::DrawDashedLineWithHook(const TSpannerSpan& span, int position, double gap)
{
    const double start = XToDevice(span.start) + gap;
    const double end = XToDevice(span.end);
    if (start >= end)
        return;
    const CPieceClip clip(*this, span);
    const double space = GetLineSpacing();
    const double width = GetStemWidth();
    const double y = SnapToGrid(PositionToY(position) - width / 2) + width / 2;
    StrokeLines({{start, y}, {end, y}}, width, LineStyle::Dashed);

    const double hook = HeightOverMiddleLine(position) <= 0 ? -0.75 * space : 0.75 * space;
    const double hookX = SnapToGrid(end - width) + width / 2;
    StrokeLines({{std::max(start, end - space / 2), y}, {hookX, y}, {hookX, y + hook}}, width);
}

void CScoreDrawContext::DrawOttava(const TSpannerSpan& span, bool showWord, bool higher, int position)
{
    const std::string_view word = higher ? "8va" : "8vb";
    if (showWord)
        WriteWord(ScoreFont::Octave, word, span.start, position);
    DrawDashedLineWithHook(span, position, MeasureText(ScoreFont::Octave, word) + GetLineSpacing() / 2);
}

void CScoreDrawContext::DrawWordWithLine(const TSpannerSpan& span, int position, ScoreFont font, std::string_view word,
                                         unsigned flags, bool showLine)
{
    if (showLine) {
        const CSymbolStyle style(*this, flags | kDrawHidden);
        DrawDashedLineWithHook(span, position, MeasureText(font, word) + GetLineSpacing() / 2);
    }
    if (span.start == span.pieceLeft)
        WriteWord(font, word, span.start, position);
}

void CScoreDrawContext::DrawCrescendoText(const TSpannerSpan& span, int position, bool crescendo, unsigned flags,
                                          bool showLine)
{
    DrawCrescendoCustomText(span, position, crescendo ? "crescendo" : "decrescendo", flags, showLine);
}

void CScoreDrawContext::DrawCrescendoCustomText(const TSpannerSpan& span, int position, std::string_view text,
                                                unsigned flags, bool showLine)
{
    DrawWordWithLine(span, position, ScoreFont::Dynamics, text, flags, showLine);
}

void CScoreDrawContext::DrawTempoChangeText(const TSpannerSpan& span, int position, int kind, unsigned flags,
                                            bool showLine)
{
    enum { Accelerando = 3, Decelerando = 4, Ritardando = 9 };
    const char* word = kind == Accelerando   ? "accel."
                       : kind == Decelerando ? "decel."
                       : kind == Ritardando  ? "rit."
                                             : "";
    DrawTempoChangeCustomText(span, position, word, flags, showLine);
}

void CScoreDrawContext::DrawTempoChangeCustomText(const TSpannerSpan& span, int position, std::string_view text,
                                                  unsigned flags, bool showLine)
{
    DrawWordWithLine(span, position, ScoreFont::Tempo, text, flags, showLine);
}

void CScoreDrawContext::DrawTrill(const TSpannerSpan& span, bool showSign, int position, int accidentalCode)
{
    const double space = GetLineSpacing();
    const double y = PositionToY(position);
    const TGlyphMetrics& sign = GetGlyphMetrics(Glyph::OrnamentTrill);
    const double start = XToDevice(span.start);
    if (showSign) {
        DrawGlyph(sign.glyph, start, y + space / 2, space);
        const TGlyphMetrics& accidental = GetGlyphMetrics(GetAccidentalGlyph(accidentalCode));
        const double size = kGraceScale * space;
        DrawGlyph(accidental.glyph, start + 0.6 * sign.right * space,
                  y - (sign.top - 0.4) * space + accidental.bottom * size, size, Align::Centre);
    }

    // Each wave belongs to the piece that holds its middle, so none is cut.
    const TGlyphMetrics& wave = GetGlyphMetrics(Glyph::WiggleTrill);
    const double waveLength = wave.advance * space;
    const double firstWave = start + (sign.right + 0.25) * space;
    const double pieceLeft = XToDevice(span.pieceLeft);
    const double right = XToDevice(std::min(span.pieceRight, span.end));
    const double skipped = std::max(std::ceil((pieceLeft - firstWave) / waveLength - 0.5), 0.0);
    for (double x = firstWave + skipped * waveLength; x + waveLength / 2 < right; x += waveLength)
        DrawGlyph(wave.glyph, x, y + space / 2, space);
}

void CScoreDrawContext::DrawPedalBracket(const TSpannerSpan& span, int linePosition, int hookPosition)
{
    const CPieceClip clip(*this, span);
    const double start = XToDevice(span.start);
    const double end = XToDevice(span.end);
    const double line = PositionToY(linePosition);
    const double hook = PositionToY(hookPosition);
    StrokeLines({{start, hook}, {start, line}, {end, hook}, {end, line}}, GetStemWidth());
}

void CScoreDrawContext::DrawPedalLine(const TSpannerSpan& span, int linePosition, int hookPosition,
                                      std::span<const int> changes)
{
    if (!m_canvas)
        return;
    const CPieceClip clip(*this, span);
    const double width = GetStemWidth();
    const auto crisp = [&](double coordinate) { return SnapToGrid(coordinate - width / 2) + width / 2; };
    const double start = crisp(XToDevice(span.start));
    const double end = crisp(XToDevice(span.end));
    const double line = crisp(PositionToY(linePosition));
    const double hook = PositionToY(hookPosition);
    const double space = GetLineSpacing();

    std::vector<TPointF> path{{start, hook}, {start, line}};
    for (const int change : changes) {
        const double x = XToDevice(span.pieceLeft + change);
        path.insert(path.end(), {{x - space, line}, {x, (line + hook) / 2}, {x + space, line}});
    }
    path.insert(path.end(), {{end, line}, {end, hook}});
    m_canvas->DrawPolyline(path, {GetInk(), width});
}

} // namespace notavio
