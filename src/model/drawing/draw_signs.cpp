// Clefs, signatures, words, marks and lyrics. Bare numbers are in staff spaces.

#include "base/text.h"
#include "model/drawing/guitar_chord_drawer.h"
#include "model/drawing/score_draw_context.h"
#include "model/drawing/styled_text_painter.h"
#include "model/drawing/text_styles.h"
#include "model/score/staff_position.h"

#include <algorithm>
#include <cmath>

namespace notavio {
namespace {

std::string_view PickWord(int index, std::initializer_list<std::string_view> words)
{
    return index >= 0 && index < static_cast<int>(words.size()) ? words.begin()[index] : "";
}

Glyph GetFigureGlyph(char figure)
{
    return figure >= '0' && figure <= '9' ? static_cast<Glyph>(static_cast<char32_t>(Glyph::TimeSig0) + figure - '0')
                                          : Glyph::None;
}

Glyph GetBeatGlyph(int durationCode)
{
    using enum Glyph;
    constexpr Glyph kGlyphs[] = {MetNoteDoubleWhole, MetNoteWhole,  MetNoteHalfUp, MetNoteQuarterUp, MetNote8thUp,
                                 MetNote16thUp,      MetNote32ndUp, MetNote64thUp, MetNote128thUp};
    return durationCode >= 1 && durationCode <= static_cast<int>(std::size(kGlyphs)) ? kGlyphs[durationCode - 1]
                                                                                     : MetNoteQuarterUp;
}

} // namespace

void CScoreDrawContext::DrawClef(int clefKind, int x, int step, bool small)
{
    constexpr double kClefChangeScale = 0.66;
    const Glyph glyph = GetClefGlyph(clefKind);
    const TStaffLayout& staff = GetStaffLayout();
    const double size = staff.spacing * (small ? kClefChangeScale : 1);
    if (glyph == Glyph::FourStringTabClef) {
        const double height = std::max(staff.GetBottom() - staff.y0, 2 * size) * 0.85;
        DrawCentredGlyph(glyph, XToDevice(x) + 1.2 * size, (staff.y0 + staff.GetBottom()) / 2,
                         height / GetGlyphMetrics(glyph).Height());
        return;
    }
    const double indent = glyph == Glyph::UnpitchedPercussionClef1 ? 0.6 * size : 0;
    DrawGlyph(glyph, XToDevice(x) + indent, StepToY(step), size);
}

void CScoreDrawContext::DrawKeySignature(int x, int accidentalCode, std::span<const int> naturalSteps,
                                         std::span<const int> accidentalSteps)
{
    const double space = GetLineSpacing();
    const double advance = ToDevice(GetStaffLayout().row.lineSpacing);
    double middle = XToDevice(x) + advance / 2;
    const auto drawSigns = [&](Glyph glyph, std::span<const int> steps) {
        for (const int step : steps) {
            DrawGlyph(glyph, middle, StepToY(step), space, Align::Centre);
            middle += advance;
        }
    };
    drawSigns(Glyph::AccidentalNatural, naturalSteps);
    drawSigns(GetAccidentalGlyph(accidentalCode), accidentalSteps);
}

void CScoreDrawContext::WriteFigures(int number, double x, double y, double size)
{
    const std::string figures = Format("%d", number);
    for (const char figure : figures)
        x -= GetGlyphMetrics(GetFigureGlyph(figure)).advance * size / 2;
    for (const char figure : figures) {
        DrawGlyph(GetFigureGlyph(figure), x, y, size);
        x += GetGlyphMetrics(GetFigureGlyph(figure)).advance * size;
    }
}

void CScoreDrawContext::DrawTimeSignature(int x, int numerator, int denominator, bool small)
{
    const TStaffLayout& staff = GetStaffLayout();
    const double size = small ? staff.spacing / 2 : staff.spacing;
    const double y = small ? staff.y0 - 1.5 * staff.spacing : StepToY(kMiddleLine);
    if (denominator == 0) {
        DrawGlyph(numerator == 2 ? Glyph::TimeSigCutCommon : Glyph::TimeSigCommon, XToDevice(x), y, size,
                  Align::Centre);
        return;
    }
    WriteFigures(numerator, XToDevice(x), y - size, size);
    WriteFigures(denominator, XToDevice(x), y + size, size);
}

void CScoreDrawContext::DrawJumpMark(int x, int position, int jumpKind)
{
    enum { Segno = 6, Coda = 8, ToCoda = 9, DaCapo = 11, DalSegno = 12 };
    const double space = GetLineSpacing();
    const double signSize = 0.8 * space;
    const TPointF at{XToDevice(x), PositionToY(position)};
    switch (jumpKind) {
    case Segno: return DrawGlyph(Glyph::Segno, at.x, at.y, signSize, Align::Centre);
    case Coda: return DrawGlyph(Glyph::Coda, at.x, at.y, signSize, Align::Centre);
    case DaCapo: return WriteText(ScoreFont::Jump, space, "D.C.", at.x, at.y, Align::Centre);
    case DalSegno: return WriteText(ScoreFont::Jump, space, "D.S.", at.x, at.y, Align::Centre);
    case ToCoda:
        WriteText(ScoreFont::Jump, space, "To Coda", at.x, at.y, Align::Right);
        return DrawGlyph(Glyph::Coda, at.x + space / 2, at.y, 0.6 * space);
    default:
        const std::string_view phrase = PickWord(jumpKind, {"", "d.c. al coda", "d.s. al coda", "d.c. al fine",
                                                            "d.c. al segno", "Fine", "", "d.s. al fine"});
        WriteText(ScoreFont::Jump, space, phrase, at.x + space, at.y, Align::Right);
    }
}

void CScoreDrawContext::WriteDynamicsWord(int kind, double x, double y, Align align)
{
    const double space = GetLineSpacing();
    if (m_fonts.HasEngravedDynamics()) {
        DrawGlyph(GetDynamicsGlyph(kind), x, y, 0.9 * space * m_fonts.GetScale(ScoreFont::Dynamics), align);
        return;
    }
    const std::string_view word =
        PickWord(kind, {"", "", "", "ppp", "pp", "p", "mp", "mf", "f", "ff", "fff", "sf", "sfz", "pppp", "ffff", "fp"});
    WriteText(ScoreFont::Dynamics, space, word, x, y, align);
}

void CScoreDrawContext::DrawDynamicsMark(int x, int position, int kind)
{
    WriteDynamicsWord(kind, XToDevice(x), PositionToY(position) + GetLineSpacing() / 2, Align::Left);
}

void CScoreDrawContext::DrawDynamicsText(int x, int position, std::string_view text)
{
    WriteWord(ScoreFont::Dynamics, text, x, position);
}

void CScoreDrawContext::DrawTempoWord(int x, int position, int kind)
{
    DrawTempoText(x, position,
                  PickWord(kind, {"", "Lento", "Largo", "Adagio", "Andante", "Allegro", "Allegretto", "Presto",
                                  "Prestissimo", "a tempo"}));
}

void CScoreDrawContext::DrawTempoText(int x, int position, std::string_view text)
{
    WriteWord(ScoreFont::Tempo, text, x, position);
}

void CScoreDrawContext::DrawExpressionText(int x, int position, std::string_view text)
{
    WriteWord(ScoreFont::Expression, text, x, position);
}

void CScoreDrawContext::DrawTempoMark(int x, int position, int durationCode, int dots, int perMinute)
{
    const double size = 0.75 * GetLineSpacing();
    const double baseline = PositionToY(position);
    const TGlyphMetrics& beat = GetGlyphMetrics(GetBeatGlyph(durationCode));
    const double headY = baseline + beat.bottom * size;
    double left = XToDevice(x);
    DrawGlyph(beat.glyph, left, headY, size);
    left += beat.advance * size;
    for (int dot = 0; dot < dots; ++dot) {
        left += 0.7 * size;
        DrawGlyph(Glyph::MetAugmentationDot, left, headY, size, Align::Right);
    }
    WriteText(ScoreFont::Metronome, size, Format(" = %d  ", perMinute), left, baseline);
}

void CScoreDrawContext::DrawBreathMark(int x, int position)
{
    const double size = 1.3 * GetLineSpacing();
    DrawGlyph(Glyph::BreathMarkComma, XToDevice(x), PositionToY(position) + size / 2, size);
}

void CScoreDrawContext::DrawPedalMark(int x, int position, int kind)
{
    const double space = GetLineSpacing();
    const Glyph glyph = kind == 1 ? Glyph::KeyboardPedalPed : kind == 0 ? Glyph::KeyboardPedalUp : Glyph::None;
    DrawGlyph(glyph, XToDevice(x), PositionToY(position) + space, 0.85 * space);
}

void CScoreDrawContext::DrawRehearsalMark(int x, int position, int number)
{
    constexpr int kMarkCount = 10;
    if (!m_canvas || number < 0 || number >= kMarkCount)
        return;
    const double space = GetLineSpacing();
    const TRectF frame = TRectF{0, -2 * space, 3 * space, space}.Moved(XToDevice(x), PositionToY(position));
    if (m_rehearsalLetters) {
        const TRectF box = frame.Inflated(-0.2 * space, -0.2 * space);
        StrokeLines(
            {box.TopLeft(), {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}, box.TopLeft()},
            GetThinStroke());
    } else {
        m_canvas->DrawEllipse(frame, {GetInk(), GetThinStroke()});
    }
    const std::string label = m_rehearsalLetters ? Format("%c", 'A' + number) : Format("%d", number + 1);
    const double height = m_fonts.GetFont(ScoreFont::Rehearsal, space).size * kCapitalHeight;
    WriteText(ScoreFont::Rehearsal, space, label, frame.Center().x, frame.Center().y + height / 2, Align::Centre);
}

void CScoreDrawContext::DrawTextBlock(int x, int position, std::span<const std::string> lines, int style)
{
    if (m_canvas) {
        CStyledTextPainter(lines, m_textStyles, style, GetZoom())
            .Draw(*m_canvas, {XToDevice(x), PositionToY(position)}, GetInk());
    }
}

void CScoreDrawContext::DrawGuitarChord(int x, int position, int scalePercent, const CGuitarChordChunkDrawer& chord,
                                        unsigned flags, int appearance)
{
    if (!m_canvas)
        return;
    const Colour colour = GetSymbolColor(-1, flags);
    chord.Draw(*m_canvas, {XToDevice(x), PositionToY(position)},
               {.unit = ToDevice(CGuitarChordChunkDrawer::kPageUnitsPerUnit * scalePercent / 100),
                .gridColour = colour,
                .dotColour = colour,
                .flags = flags,
                .appearance = appearance});
}

double CScoreDrawContext::GetTextBaseline(int position, int verse, int eighths) const
{
    const double lineHeight = ToDevice(m_textStyles.GetStyle(kLyricTextStyle).GetFont().size);
    return PositionToY(position) + (verse - eighths / 8.0) * lineHeight;
}

void CScoreDrawContext::DrawLyricText(int x, int position, int verse, int eighths, std::string_view text)
{
    if (m_canvas) {
        CStyledTextPainter(text, m_textStyles, kLyricTextStyle, GetZoom(), true)
            .Draw(*m_canvas, {XToDevice(x), GetTextBaseline(position, verse, eighths)},
                  GetStyleColour(kLyricTextStyle));
    }
}

void CScoreDrawContext::DrawLyricExtender(int start, int end, int position, int verse, int eighths,
                                          std::string_view fill)
{
    // Lengths here are in ems of the lyric font.
    const double em = ToDevice(m_textStyles.GetStyle(kLyricTextStyle).GetFont().size);
    const double baseline = GetTextBaseline(position, verse, eighths) + kBaselineDepth * em;
    const double left = XToDevice(start);
    const double gap = XToDevice(end) - left;
    const double thickness = SnapThickness(0.055 * em);
    if (em <= 0 || gap < 0.2 * em)
        return;

    PushStyle(GetStyleColour(kLyricTextStyle));
    if (fill == "_") {
        FillHorizontal(left + 0.1 * em, left + gap, baseline, thickness);
    } else {
        constexpr double kHyphenDistance = 6;
        const int count = static_cast<int>(std::clamp(gap / (kHyphenDistance * em) + 0.5, 1.0, 100.0));
        const double halfLength = std::min(0.17 * em, 0.35 * gap);
        for (int hyphen = 0; hyphen < count; ++hyphen) {
            const double middle = left + gap * (hyphen + 0.5) / count;
            FillHorizontal(middle - halfLength, middle + halfLength, baseline - 0.23 * em, thickness);
        }
    }
    PopSymbolStyle();
}

} // namespace notavio
