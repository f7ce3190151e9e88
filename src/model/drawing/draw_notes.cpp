// Heads, stems, flags, rests and their counterparts on a tablature staff. Bare numbers are in staff spaces.

#include "base/text.h"
#include "model/drawing/score_draw_context.h"
#include "model/score/staff_position.h"

#include <algorithm>
#include <cmath>

namespace notavio {
namespace {

constexpr int kWholeNote = 2;
constexpr int kHalfNote = 3;
constexpr int kQuarterNote = 4;

// Where a stem meets an ordinary head, from the head's middle.
constexpr double kStemJoin = 0.168;
// The width that spacing gives to any head.
constexpr double kHeadCell = 9.0 / 8;

// How far a ledger line reaches from the stem, on a side with a head and on one without.
struct TLedgerReach {
    double withHead;
    double bare;
};

TLedgerReach GetLedgerReach(LedgerHeads heads)
{
    switch (heads) {
    case LedgerHeads::Grace: return {0.92, 0.3};
    case LedgerHeads::Whole: return {1.75, 0.62};
    case LedgerHeads::Normal: break;
    }
    return {1.48, 0.42};
}

} // namespace

void CScoreDrawContext::DrawHeadGlyph(Glyph glyph, double stemLeft, double y, double size, bool alignRight)
{
    const double stemWidth = GetStemWidth();
    DrawGlyph(glyph, alignRight ? stemLeft + stemWidth : stemLeft, y, size, alignRight ? Align::Right : Align::Left);

    // Triangles and diamonds meet their stem further in than it reaches by itself.
    const TGlyphMetrics& metrics = GetGlyphMetrics(glyph);
    const double join = alignRight ? metrics.stemUpY : metrics.stemDownY;
    const double usualJoin = alignRight ? kStemJoin : -kStemJoin;
    if (alignRight ? join < usualJoin : join > usualJoin)
        FillVertical(stemLeft, y - join * size, y - 2 * usualJoin * size, stemWidth);
}

void CScoreDrawContext::DrawWholeHeadGlyph(Glyph glyph, double stemX, double y, double size, bool alignRight)
{
    DrawGlyph(glyph, stemX + (alignRight ? -size : size) * kHeadCell / 2, y, size, Align::Centre);
}

void CScoreDrawContext::DrawNoteHead(int x, int durationCode, int step, bool alignRight, int headShape)
{
    const Glyph glyph = GetNoteHeadGlyph(durationCode, headShape);
    if (durationCode <= kWholeNote)
        DrawWholeHeadGlyph(glyph, XToDevice(x), StepToY(step), GetLineSpacing(), alignRight);
    else
        DrawHeadGlyph(glyph, GetStemLeft(x), StepToY(step), GetLineSpacing(), alignRight);
}

void CScoreDrawContext::DrawNoteMark(int x, int step, bool alignRight)
{
    DrawHeadGlyph(Glyph::NoteheadBlack, GetStemLeft(x), StepToY(step), GetLineSpacing() * kGraceScale, alignRight);
}

void CScoreDrawContext::DrawAccidentalGlyph(int accidentalCode, double right, double y, double size)
{
    const Glyph glyph = GetAccidentalGlyph(accidentalCode);
    if (glyph == Glyph::None)
        return;
    if (IsAccidentalParenthesised(accidentalCode)) {
        DrawGlyph(Glyph::AccidentalParensLeft, right - GetAccidentalWidth(accidentalCode) * size, y, size);
        DrawGlyph(Glyph::AccidentalParensRight, right, y, size, Align::Right);
        right -= GetGlyphMetrics(Glyph::AccidentalParensRight).advance * size;
    }
    DrawGlyph(glyph, right, y, size, Align::Right);
}

void CScoreDrawContext::DrawNoteAccidental(int x, int step, int accidentalCode)
{
    const double space = GetLineSpacing();
    DrawAccidentalGlyph(accidentalCode, XToDevice(x) - kAccidentalGap * space, StepToY(step), space);
}

void CScoreDrawContext::DrawNoteShapeGlyph(int x, int step, int accidentalCode)
{
    const double space = GetLineSpacing();
    DrawAccidentalGlyph(accidentalCode, XToDevice(x) - kAccidentalGap * space, StepToY(step), space * kGraceScale);
}

void CScoreDrawContext::DrawFlagGlyph(int strokes, double stemLeft, double tipY, double size, bool stemDown)
{
    const Glyph glyph = GetFlagGlyph(strokes, stemDown);
    const TGlyphMetrics& metrics = GetGlyphMetrics(glyph);
    const double extension = stemDown ? -metrics.stemDownY : metrics.stemUpY;
    if (extension > 0)
        FillVertical(stemLeft, tipY, tipY + (stemDown ? extension : -extension) * size, GetStemWidth());
    DrawGlyph(glyph, stemLeft, tipY, size);
}

void CScoreDrawContext::DrawGraceSlash(double stemLeft, double tipY, bool stemDown)
{
    const double size = GetLineSpacing() * kGraceScale;
    const double inwards = stemDown ? -size : size;
    StrokeLines({{stemLeft - 0.62 * size, tipY + 2.3 * inwards}, {stemLeft + 1.3 * size, tipY + 0.7 * inwards}},
                GetStemWidth());
}

void CScoreDrawContext::DrawTremoloStrokes(double x, double tipY, int strokes, int length, bool beamed)
{
    constexpr Glyph kGlyphs[] = {Glyph::Tremolo1, Glyph::Tremolo2, Glyph::Tremolo3, Glyph::Tremolo4};
    const Glyph glyph = kGlyphs[std::min<int>(strokes, std::size(kGlyphs)) - 1];
    const double space = GetLineSpacing();
    const double halfHeight = GetGlyphMetrics(glyph).Height() / 2;
    if (length == 0) {
        DrawCentredGlyph(glyph, x + kHeadCell / 2 * space, tipY - (1 + halfHeight) * space, space);
        return;
    }
    // In the middle of the free part of the stem, unless that would touch the beam.
    const double stemLength = std::abs(length) / (2.0 * kFinePerStep);
    const double fromTip = beamed ? 0.85 + halfHeight : std::clamp((stemLength - 0.7) / 2, 0.0, 0.7 + halfHeight);
    DrawCentredGlyph(glyph, x, tipY + (length > 0 ? fromTip : -fromTip) * space, space);
}

void CScoreDrawContext::DrawStem(int x, int durationCode, int lowStep, int highStep, int length, bool grace,
                                 int tremoloStrokes, bool beamed)
{
    const bool up = length > 0;
    const double size = GetLineSpacing() * (grace ? kGraceScale : 1);
    const double left = GetStemLeft(x);
    const double tipY = PositionToY((length >= 0 ? highStep : lowStep) * kFinePerStep + length);

    if (durationCode > kWholeNote) {
        const double headY = StepToY(up ? lowStep : highStep) + (up ? -kStemJoin : kStemJoin) * size;
        // The corners of a stem would stick out of a sloping beam.
        const double inset = beamed ? (up ? 0.1 : -0.1) * size : 0;
        FillVertical(left, headY, tipY + inset, GetStemWidth());
    }
    if (const int strokes = durationCode - kQuarterNote; strokes > 0) {
        // The stems of grace notes are half as long as others, which is too short for their flags.
        const double flagY = tipY + (grace ? (up ? -0.6 : 0.6) * size : 0);
        if (grace)
            FillVertical(left, tipY, flagY, GetStemWidth());
        DrawFlagGlyph(strokes, left, flagY, size, !up);
        if (grace && strokes == 1)
            DrawGraceSlash(left, flagY, !up);
    }
    if (tremoloStrokes > 0 && !grace)
        DrawTremoloStrokes(left + GetStemWidth() / 2, tipY, tremoloStrokes, length, beamed);
}

void CScoreDrawContext::DrawLedgerLines(int x, int leftLow, int leftHigh, int rightLow, int rightHigh,
                                        LedgerHeads heads, int bottomLineStep, int topLineStep)
{
    constexpr int kFarthestStep = 50;
    const int bottom = LineOf(bottomLineStep);
    const int top = LineOf(topLineStep);
    const auto low = [&](int step, int high) { return step > high ? top : LineOf(step); };
    const auto high = [&](int low, int step) { return low > step ? bottom : LineOf(step); };

    const TLedgerReach reach = GetLedgerReach(heads);
    const double middle = GetStemLeft(x) + GetStemWidth() / 2;
    const double space = GetLineSpacing();
    const auto drawLine = [&](int step, bool headLeft, bool headRight) {
        FillHorizontal(middle - (headLeft ? reach.withHead : reach.bare) * space,
                       middle + (headRight ? reach.withHead : reach.bare) * space,
                       StepToY(OnStaff(step, StaffOf(bottomLineStep))), GetThinStroke());
    };

    const int lowestLeft = low(leftLow, leftHigh);
    const int lowestRight = low(rightLow, rightHigh);
    for (int step = bottom - 2; step >= std::max(std::min(lowestLeft, lowestRight), bottom - kFarthestStep); step -= 2)
        drawLine(step, lowestLeft <= step, lowestRight <= step);
    const int highestLeft = high(leftLow, leftHigh);
    const int highestRight = high(rightLow, rightHigh);
    for (int step = top + 2; step <= std::min(std::max(highestLeft, highestRight), top + kFarthestStep); step += 2)
        drawLine(step, highestLeft >= step, highestRight >= step);
}

void CScoreDrawContext::DrawDots(int x, int count, std::span<const int> steps)
{
    const double space = GetLineSpacing();
    for (const int step : steps) {
        for (int dot = 0; dot < count; ++dot)
            DrawCentredGlyph(Glyph::AugmentationDot, XToDevice(x) + 0.75 * dot * space, StepToY(step), space);
    }
}

void CScoreDrawContext::DrawStemConnector(int x1, int position1, int x2, int position2, LineStyle style, int voice,
                                          unsigned flags)
{
    const CSymbolStyle colour(*this, flags, voice);
    const double gap = GetLineSpacing() / 2;
    StrokeLines({{XToDevice(x1) + gap, PositionToY(position1)}, {XToDevice(x2) - gap, PositionToY(position2)}},
                GetStemWidth(), style);
}

void CScoreDrawContext::DrawNoteEllipse(int x, int step)
{
    DrawNoteHead(x, kQuarterNote, step, true, 0);
}

void CScoreDrawContext::DrawRest(int x, int durationCode, int step)
{
    Glyph glyph = GetRestGlyph(durationCode);
    if (durationCode == kWholeNote || durationCode == kHalfNote) {
        // One hangs from a line and the other sits on it; off the staff they bring that line with them.
        const bool whole = durationCode == kWholeNote;
        step += whole ? 2 : 0;
        const TRowGeometry& row = GetStaffLayout().row;
        if (LineOf(step) > row.topStep || LineOf(step) < row.bottomStep)
            glyph = whole ? Glyph::RestWholeLegerLine : Glyph::RestHalfLegerLine;
    }
    DrawGlyph(glyph, XToDevice(x), StepToY(step), GetLineSpacing());
}

void CScoreDrawContext::DrawMultiMeasureRest(int x, int count, int width)
{
    const double space = GetLineSpacing();
    const double middle = XToDevice(x);
    const double y = StepToY(kMiddleLine);
    const double reach = std::max(ToDevice(width), GetGlyphMetrics(Glyph::RestHBar).Width() * space) / 2;
    FillHorizontal(middle - reach, middle + reach, y, SnapThickness(0.7 * space));
    FillVertical(middle - reach, y - space, y + space, GetThinStroke());
    FillVertical(middle + reach - GetThinStroke(), y - space, y + space, GetThinStroke());
    WriteText(ScoreFont::MultiRest, space, Format("%i", count), middle, StepToY(kTopLine + 1), Align::Centre);
}

void CScoreDrawContext::DrawArpeggio(int x, RowKey topRow, int topPosition, RowKey bottomRow, int bottomPosition,
                                     bool arrow)
{
    if (!m_canvas)
        return;
    const RowKey selected = GetSelectedStaffKey();
    SelectStaff(topRow);
    const double top = PositionToY(topPosition);
    const double space = GetLineSpacing();
    SelectStaff(bottomRow);
    const double bottom = PositionToY(bottomPosition);
    SelectStaff(selected);

    const TGlyphMetrics& wave = GetGlyphMetrics(Glyph::WiggleArpeggiatoDown);
    const double waveLength = wave.advance * space;
    const int count = static_cast<int>(std::clamp(std::round((bottom - top) / waveLength), 1.0, 200.0));
    const double left = XToDevice(x) - (wave.top + kAccidentalGap) * space;
    double y = (top + bottom - count * waveLength) / 2;
    for (int index = 0; index < count; ++index, y += waveLength) {
        m_canvas->DrawGlyph({.code = static_cast<char32_t>(wave.glyph),
                             .origin = {left, y},
                             .size = space * kSpacesPerEm,
                             .turned = true},
                            GetInk());
    }
    if (arrow) {
        const double middle = left + wave.top * space / 2;
        const TPointF head[] = {{middle - 0.48 * space, y}, {middle + 0.48 * space, y}, {middle, y + 1.1 * space}};
        m_canvas->FillPolygon(head, GetInk());
    }
}

void CScoreDrawContext::DrawTabNumber(int x, int step, int fret)
{
    if (!m_canvas)
        return;
    const std::string number = Format("%i", fret);
    const double space = GetLineSpacing();
    const TPointF middle{XToDevice(x), StepToY(step)};
    const double halfWidth = MeasureText(ScoreFont::FretNumber, number) / 2 + GetThinStroke();
    const double halfHeight = m_fonts.GetFont(ScoreFont::FretNumber, space).size * kCapitalHeight / 2;
    m_canvas->FillRect(TRectF{middle.x, middle.y, middle.x, middle.y}.Inflated(halfWidth, halfHeight),
                       m_colours.pageColour);
    WriteText(ScoreFont::FretNumber, space, number, middle.x, middle.y + halfHeight, Align::Centre);
}

void CScoreDrawContext::DrawTabNoteLines(int x1, int position1, int x2, int position2)
{
    constexpr Colour kEntryFrame = 0xAA0000;
    const TRectF frame{XToDevice(x1), PositionToY(position1), XToDevice(x2), PositionToY(position2)};
    PushStyle(kEntryFrame);
    StrokeLines({frame.TopLeft(),
                 {frame.right, frame.top},
                 {frame.right, frame.bottom},
                 {frame.left, frame.bottom},
                 frame.TopLeft()},
                2 * GetThinStroke());
    PopSymbolStyle();
}

void CScoreDrawContext::DrawTabRhythm(int x, int durationCode, int dots, bool above)
{
    const TStaffLayout& staff = GetStaffLayout();
    const double space = staff.spacing;
    const double size = space / 2;
    const double outwards = above ? -space : space;
    const double left = SnapToGrid(GetStemLeft(x) + (above ? size : 0));
    const double headY = (above ? staff.y0 : staff.GetBottom()) + outwards;
    const double tipY = headY + 1.5 * outwards;

    const Glyph head = GetNoteHeadGlyph(durationCode, 0);
    if (durationCode > kWholeNote) {
        FillVertical(left, headY + kStemJoin * outwards / 2, tipY, GetStemWidth());
        DrawHeadGlyph(head, left, headY, size, above);
    } else {
        DrawWholeHeadGlyph(head, left, headY, size, above);
    }
    if (durationCode > kQuarterNote)
        DrawFlagGlyph(durationCode - kQuarterNote, left, tipY, size, !above);
    const double headRight = left + GetStemWidth() + (above ? 0 : kHeadCell * size);
    for (int dot = 1; dot <= dots; ++dot)
        DrawCentredGlyph(Glyph::AugmentationDot, headRight + 0.75 * dot * size, headY - outwards / 6, size);
}

void CScoreDrawContext::DrawTabRest(int x, int durationCode, int dots, bool above)
{
    const TStaffLayout& staff = GetStaffLayout();
    const double size = staff.spacing / 2;
    const double left = XToDevice(x) + size;
    const double y = above ? staff.y0 - 1.5 * staff.spacing : staff.GetBottom() + 1.5 * staff.spacing;
    const Glyph glyph = durationCode == kWholeNote  ? Glyph::RestWholeLegerLine
                        : durationCode == kHalfNote ? Glyph::RestHalfLegerLine
                                                    : GetRestGlyph(durationCode);
    DrawGlyph(glyph, left, y, size);
    const double right = left + GetGlyphMetrics(glyph).right * size;
    for (int dot = 0; dot < dots; ++dot)
        DrawCentredGlyph(Glyph::AugmentationDot, right + (0.5 + 0.75 * dot) * size, y - size / 2, size);
}

} // namespace notavio
