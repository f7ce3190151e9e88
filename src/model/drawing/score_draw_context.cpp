// The drawing pass, colours, and the strokes that all symbols are made of.

#include "model/drawing/score_draw_context.h"

#include "base/settings/settings.h"
#include "model/drawing/text_styles.h"

#include <algorithm>
#include <cmath>

namespace notavio {
namespace {

// A clip that cuts only left and right still needs a top and a bottom.
TRectF MakeBand(double left, double right, const TStaffLayout& staff)
{
    const double reach = 100 * staff.spacing;
    return {left, staff.y0 - reach, right, staff.y0 + reach};
}

} // namespace

CScoreDrawContext::CScoreDrawContext(const CETextStyleMgr& textStyles) : m_textStyles(textStyles) {}

void CScoreDrawContext::SetDocument(const IPropertiesOwner* properties)
{
    m_document = properties;
    m_fonts.SetDocument(properties);
}

void CScoreDrawContext::BeginDraw(ICanvas& canvas, bool monochrome, bool printOutput)
{
    m_canvas = &canvas;
    m_monochrome = monochrome;
    m_printOutput = printOutput;
    m_fonts.Refresh();
    m_rehearsalLetters = m_document && m_document->Get(setting::kRehearsalMarks) == setting::RehearsalMarks::Letters;
    m_colours = TDrawColours::FromSettings(AppSettings());
    if (AppSettings().Get(setting::kVoiceColorMode) == setting::VoiceColors::Black) {
        m_colours.voiceColours.fill(m_colours.defaultColour);
        m_colours.hiddenVoiceColours.fill(m_colours.hiddenColour);
    }
    if (monochrome) {
        m_colours.defaultColour = kBlack;
        m_colours.pageColour = kWhite;
    }
}

void CScoreDrawContext::EndDraw()
{
    ResetClip();
    m_canvas = nullptr;
    m_inks.clear();
}

void CScoreDrawContext::ClipToStaffRanges()
{
    if (!m_canvas)
        return;
    ResetClip();
    const TStaffLayout& staff = GetStaffLayout();
    std::vector<TRectF> bands;
    for (const TXRange& range : staff.row.presentRanges)
        bands.push_back(MakeBand(XToDevice(range.from), XToDevice(range.to), staff));
    m_canvas->PushClip(bands);
    m_clippedToStaff = true;
}

void CScoreDrawContext::ResetClip()
{
    if (m_clippedToStaff)
        m_canvas->PopClip();
    m_clippedToStaff = false;
}

CScoreDrawContext::CPieceClip::CPieceClip(CScoreDrawContext& context, const TSpannerSpan& span)
{
    const bool cutLeft = span.pieceLeft > span.start;
    const bool cutRight = span.pieceRight < span.end;
    if (!context.m_canvas || (!cutLeft && !cutRight))
        return;
    const double overhang = 2 * context.GetLineSpacing();
    const double left = context.SnapToGrid(context.XToDevice(span.pieceLeft)) - (cutLeft ? 0 : overhang);
    const double right = context.SnapToGrid(context.XToDevice(span.pieceRight)) + (cutRight ? 0 : overhang);
    const TRectF band = MakeBand(left, right, context.GetStaffLayout());
    m_canvas = context.m_canvas;
    m_canvas->PushClip({&band, 1});
}

CScoreDrawContext::CPieceClip::~CPieceClip()
{
    if (m_canvas)
        m_canvas->PopClip();
}

Colour CScoreDrawContext::GetSymbolColor(int voice, unsigned flags, Colour ownColour) const
{
    return m_colours.GetSymbolColor(voice, flags, ownColour);
}

Colour CScoreDrawContext::GetLineTintColour() const
{
    return m_colours.Fade(m_colours.defaultColour, 7);
}

Colour CScoreDrawContext::GetStyleColour(int style) const
{
    return m_monochrome ? kBlack : m_textStyles.GetStyle(style).colour;
}

void CScoreDrawContext::PushSymbolStyle(unsigned flags, int voice, Colour ownColour)
{
    PushStyle(GetSymbolColor(voice, flags, ownColour));
}

void CScoreDrawContext::PushStyle(Colour colour)
{
    if (m_canvas)
        m_inks.push_back(colour);
}

void CScoreDrawContext::PopSymbolStyle(int count)
{
    for (; count > 0 && !m_inks.empty(); --count)
        m_inks.pop_back();
}

Colour CScoreDrawContext::GetInk() const
{
    return m_inks.empty() ? m_colours.defaultColour : m_inks.back();
}

double CScoreDrawContext::GetStroke(int pageUnits) const
{
    return SnapThickness(GetStrokeWidth(pageUnits, GetStaffLayout().row));
}

double CScoreDrawContext::GetThinStroke() const
{
    constexpr int kHundredthOfInch = 91;
    return GetStroke(kHundredthOfInch);
}

double CScoreDrawContext::GetStemWidth() const
{
    constexpr int kStemWidth = 68;
    return GetStroke(kStemWidth);
}

double CScoreDrawContext::GetStemLeft(int x) const
{
    return SnapToGrid(XToDevice(x) - GetStemWidth() / 2);
}

void CScoreDrawContext::FillHorizontal(double left, double right, double y, double thickness)
{
    const double top = SnapToGrid(y - thickness / 2);
    if (m_canvas)
        m_canvas->FillRect({SnapToGrid(left), top, SnapToGrid(right), top + thickness}, GetInk());
}

void CScoreDrawContext::FillVertical(double left, double top, double bottom, double thickness)
{
    left = SnapToGrid(left);
    if (m_canvas)
        m_canvas->FillRect(TRectF{left, top, left + thickness, bottom}.Normalized(), GetInk());
}

void CScoreDrawContext::StrokeLines(std::initializer_list<TPointF> points, double width, LineStyle style)
{
    if (m_canvas)
        m_canvas->DrawPolyline(points, {GetInk(), width, style});
}

void CScoreDrawContext::DrawCurve(std::span<const TPointF, 4> points, double thickness)
{
    const TPointF chord = points[3] - points[0];
    const double length = std::hypot(chord.x, chord.y);
    if (!m_canvas || length == 0)
        return;

    // Moving both control points moves the curve's middle three quarters as far.
    constexpr double kEndThickness = 0.3125;
    const TPointF across{-chord.y / length, chord.x / length};
    const TPointF atEnds = across * (thickness * kEndThickness / 2);
    const TPointF atControls = atEnds + across * (thickness * (1 - kEndThickness) / 2 / 0.75);
    const TPointF outline[] = {
        points[0] + atEnds, points[1] + atControls, points[2] + atControls, points[3] + atEnds,     points[3],
        points[3],          points[3] - atEnds,     points[2] - atControls, points[1] - atControls, points[0] - atEnds};
    m_canvas->FillCurves(outline, GetInk());
}

void CScoreDrawContext::DrawGlyph(Glyph glyph, double x, double y, double size, Align align)
{
    if (!m_canvas || glyph == Glyph::None)
        return;
    if (align != Align::Left) {
        const TGlyphMetrics& metrics = GetGlyphMetrics(glyph);
        x -= size * (align == Align::Right ? metrics.right : (metrics.left + metrics.right) / 2);
    }
    m_canvas->DrawGlyph({static_cast<char32_t>(glyph), {x, y}, size * kSpacesPerEm}, GetInk());
}

void CScoreDrawContext::DrawCentredGlyph(Glyph glyph, double x, double y, double size)
{
    const TGlyphMetrics& metrics = GetGlyphMetrics(glyph);
    DrawGlyph(glyph, x, y + size * (metrics.top + metrics.bottom) / 2, size, Align::Centre);
}

void CScoreDrawContext::WriteText(ScoreFont font, double size, std::string_view text, double x, double y, Align align)
{
    if (!m_canvas || text.empty())
        return;
    const TFont sized = m_fonts.GetFont(font, size);
    if (align != Align::Left)
        x -= GetTextWidth(text, sized) / (align == Align::Centre ? 2 : 1);
    m_canvas->DrawText(text, {x, y}, sized, GetInk());
}

void CScoreDrawContext::WriteWord(ScoreFont font, std::string_view text, int x, int position)
{
    const double space = GetLineSpacing();
    WriteText(font, space, text, XToDevice(x), PositionToY(position) + space / 2);
}

double CScoreDrawContext::MeasureText(ScoreFont font, std::string_view text) const
{
    return GetTextWidth(text, m_fonts.GetFont(font, GetLineSpacing()));
}

} // namespace notavio
