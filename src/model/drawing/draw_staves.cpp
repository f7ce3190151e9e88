// Staff lines, barlines, endings, and what joins and names the staves of a line.

#include "base/text.h"
#include "model/drawing/score_draw_context.h"
#include "model/drawing/styled_text_painter.h"
#include "model/drawing/text_styles.h"
#include "model/score/staff_position.h"

#include <algorithm>

namespace notavio {
namespace {

// In page units.
constexpr int kThickStroke = 274;
constexpr int kStrokeGap = 220;

// In staff spaces over the top line.
constexpr double kEndingHeight = 4.25;

enum BarlineKind {
    NoBarline,
    Single,
    Double,
    Final,
    LeftRepeat,
    RightRepeat,
    DoubleRepeat,
    LeftRepeatAfterDouble,
    LeftRepeatAfterFinal
};

// A repeat that opens at a line break stands after the next line's signatures instead.
int GetShownKind(int kind, bool atLineStart, bool atLineEnd)
{
    if (kind < Single || kind > LeftRepeatAfterFinal)
        return NoBarline;
    if (atLineStart)
        return Single;
    switch (kind) {
    case LeftRepeat: return atLineEnd ? Single : LeftRepeat;
    case DoubleRepeat: return atLineEnd ? RightRepeat : DoubleRepeat;
    case LeftRepeatAfterDouble: return atLineEnd ? Double : LeftRepeat;
    case LeftRepeatAfterFinal: return atLineEnd ? Final : LeftRepeat;
    default: return kind;
    }
}

// A barline reaches a space beyond a staff of one line, which it would otherwise not show on.
double GetBarlineOverhang(const TStaffLayout& staff)
{
    return staff.row.topStep == staff.row.bottomStep ? staff.spacing : 0;
}

} // namespace

void CScoreDrawContext::DrawStaffBackground(int x, int width, bool selected, bool hasError)
{
    const bool showError = hasError && !m_monochrome && !m_printOutput;
    if (!m_canvas || (!selected && !showError))
        return;
    const TStaffLayout& staff = GetStaffLayout();
    const TRectF area{SnapToGrid(XToDevice(x)), staff.y0, SnapToGrid(XToDevice(x + width)), staff.GetBottom()};
    m_canvas->FillRect(area.Inflated(0, GetBarlineOverhang(staff)),
                       selected ? m_colours.selectedMeasureColour : m_colours.errorColour);
}

void CScoreDrawContext::DrawStaffLines(int x, int width, int lineCount, int bottomLineStep, int hiddenLines)
{
    constexpr int kMostLines = 31;
    const double thickness = GetStaffLineThickness(GetStaffLayout().row);
    // Lines a whole pixel thick would drown the notes of a staff this small.
    constexpr double kSmallestFullInkSpacing = 5;
    const bool tiny = HasPixelGrid() && GetLineSpacing() < kSmallestFullInkSpacing;
    PushStyle(tiny ? m_colours.Fade(GetInk(), 1) : GetInk());
    for (int line = 0; line < std::min(lineCount, kMostLines); ++line) {
        if (!(hiddenLines >> line & 1))
            FillHorizontal(XToDevice(x), XToDevice(x + width), StepToY(bottomLineStep + 2 * line), thickness);
    }
    PopSymbolStyle();
}

void CScoreDrawContext::DrawMeasureRepeat(int x)
{
    DrawGlyph(Glyph::Repeat1Bar, XToDevice(x), StepToY(kMiddleLine), GetLineSpacing(), Align::Centre);
}

const TStaffLayout* CScoreDrawContext::FindJoinedRow(int row, int x, bool throughAll) const
{
    if (!throughAll && !GetRowBelow(row)->row.joinAbove)
        return nullptr;
    for (int above = row - 1; above >= 0; --above) {
        const TStaffLayout* staff = GetRowBelow(above);
        if (above < row - 1 && !throughAll && !staff->row.passThrough)
            return nullptr;
        if (staff->IsPresentAt(x))
            return staff;
    }
    return nullptr;
}

void CScoreDrawContext::DrawBarlineSegments(int x, double left, double width, bool throughAll)
{
    // Rows that are joined get one stroke, so that no seams show.
    double top = 0;
    double bottom = 0;
    for (int row = 0; row < GetStaffLayout().row.rowCount && GetRowBelow(row); ++row) {
        const TStaffLayout& staff = *GetRowBelow(row);
        if (!staff.IsPresentAt(x))
            continue;
        const double overhang = GetBarlineOverhang(staff) + GetStaffLineThickness(staff.row) / 2;
        if (!FindJoinedRow(row, x, throughAll)) {
            if (bottom > top)
                FillVertical(left, top, bottom, width);
            top = staff.y0 - overhang;
        }
        bottom = staff.GetBottom() + overhang;
    }
    if (bottom > top)
        FillVertical(left, top, bottom, width);
}

void CScoreDrawContext::DrawRepeatDots(int x, double middle)
{
    for (int row = 0; row < GetStaffLayout().row.rowCount && GetRowBelow(row); ++row) {
        const TStaffLayout& staff = *GetRowBelow(row);
        if (!staff.IsPresentAt(x))
            continue;
        const bool hasMiddleLine = (staff.row.topStep - staff.row.bottomStep) % 4 == 0;
        const double distance = hasMiddleLine ? staff.spacing / 2 : staff.spacing;
        for (const double offset : {-distance, distance})
            DrawCentredGlyph(Glyph::RepeatDot, middle, (staff.y0 + staff.GetBottom()) / 2 + offset, GetLineSpacing());
    }
}

void CScoreDrawContext::DrawBarline(int x, int kind, bool atLineStart, bool atLineEnd)
{
    kind = GetShownKind(kind, atLineStart, atLineEnd);
    const double thin = GetThinStroke();
    const double thick = std::max(GetStroke(kThickStroke), 2 * thin);
    const double gap = GetStroke(kStrokeGap);
    const double dotDistance = gap + 0.2 * GetLineSpacing();
    const auto stroke = [&](double left, double width) { DrawBarlineSegments(x, left, width, atLineStart); };
    // At the ends of a line the strokes are flush with the staff lines.
    const auto leftEdge = [&](double width) {
        return SnapToGrid(XToDevice(x) - (atLineStart ? 0 : atLineEnd ? width : width / 2));
    };

    if (kind == Single) {
        stroke(leftEdge(thin), thin);
    } else if (kind == Double) {
        const double left = leftEdge(2 * thin + gap);
        stroke(left, thin);
        stroke(left + thin + gap, thin);
    } else if (kind != NoBarline) {
        const double left = leftEdge(thick);
        stroke(left, thick);
        if (kind != LeftRepeat)
            stroke(left - gap - thin, thin);
        if (kind == RightRepeat || kind == DoubleRepeat)
            DrawRepeatDots(x, left - gap - thin - dotDistance);
        if (kind == LeftRepeat || kind == DoubleRepeat) {
            stroke(left + thick + gap, thin);
            DrawRepeatDots(x, left + thick + gap + thin + dotDistance);
        }
    }
}

void CScoreDrawContext::DrawBarlineText(int x, int barNumber, int clearOf)
{
    if (barNumber < 1)
        return;
    const TStaffLayout& staff = GetStaffLayout();
    // At the start of a line the number clears the tip of a bracket.
    const double height = x == 0 ? 1.6 : 0.5 + GetBarlineOverhang(staff) / staff.spacing;
    double baseline = staff.y0 - height * staff.spacing;
    constexpr double kGapOverNotes = 0.6; // In spaces.
    if (clearOf != INT_MIN)
        baseline = std::min(baseline, PositionToY(clearOf) - kGapOverNotes * staff.spacing);
    WriteText(ScoreFont::BarNumber, staff.spacing, Format("%i", barNumber), XToDevice(x), baseline, Align::Centre);
}

void CScoreDrawContext::DrawEndingBracket(int x, bool atLineStart, bool atLineEnd, std::uint32_t endings, bool closes)
{
    const TStaffLayout& staff = GetStaffLayout();
    const double space = staff.spacing;
    const double thickness = GetThinStroke();
    const double top = SnapToGrid(staff.y0 - kEndingHeight * space);
    const double bottom = staff.y0 - 1.25 * space;

    if (endings != 0 && !atLineEnd) {
        std::string label;
        for (int ending = 0; ending < 32; ++ending) {
            if (endings >> ending & 1)
                label += Format(" %i.", ending + 1);
        }
        const double left = XToDevice(x);
        const double length = std::max(4 * space, MeasureText(ScoreFont::EndingNumber, label) + space);
        WriteText(ScoreFont::EndingNumber, space, label, left, staff.y0 - 2 * space);
        FillVertical(left, top, bottom, thickness);
        FillHorizontal(left, left + length, top + thickness / 2, thickness);
    }
    if (closes && !atLineStart) {
        const double right = SnapToGrid(XToDevice(x) - GetStroke(kStrokeGap));
        FillVertical(right - thickness, top, bottom, thickness);
        FillHorizontal(right - 2 * space, right, top + thickness / 2, thickness);
    }
}

void CScoreDrawContext::DrawEndingLine(int left, int right)
{
    const double thickness = GetThinStroke();
    const double top = SnapToGrid(GetStaffLayout().y0 - kEndingHeight * GetLineSpacing());
    FillHorizontal(XToDevice(left), XToDevice(right), top + thickness / 2, thickness);
}

void CScoreDrawContext::DrawBrace(RowKey topRow, RowKey bottomRow, bool shifted)
{
    const TStaffLayout& first = GetStaffLayout(topRow);
    const double bottom = GetStaffLayout(bottomRow).GetBottom();
    if (!m_canvas || bottom <= first.y0)
        return;
    // A tall brace grows much less in width than in height.
    const TGlyphMetrics& brace = GetGlyphMetrics(Glyph::Brace);
    const double size = (bottom - first.y0) / brace.Height();
    const double width = std::min(brace.right * size, 1.3 * first.spacing);
    const double right = ToDevice(first.x) - GetStrokeWidth(kThickStroke, first.row) * (shifted ? 4 : 0.8);
    m_canvas->DrawGlyph({.code = static_cast<char32_t>(Glyph::Brace),
                         .origin = {right - width, bottom},
                         .size = size * kSpacesPerEm,
                         .stretch = width / (brace.right * size)},
                        GetInk());
}

void CScoreDrawContext::DrawBracket(RowKey topRow, RowKey bottomRow)
{
    const TStaffLayout& first = GetStaffLayout(topRow);
    const double width = SnapThickness(GetStrokeWidth(kThickStroke, first.row));
    const double left = SnapToGrid(ToDevice(first.x) - 2 * width);
    const double top = SnapToGrid(first.y0 - GetBarlineOverhang(first) - 0.3 * first.spacing);
    const TStaffLayout& last = GetStaffLayout(bottomRow);
    const double bottom = SnapToGrid(last.GetBottom() + GetBarlineOverhang(last) + 0.3 * first.spacing);
    // The tips are drawn for a bar of half a space, and overlap it a little so that no seam shows.
    const double size = 2 * width;
    FillVertical(left, top - width / 4, bottom + width / 4, width);
    DrawGlyph(Glyph::BracketTop, left, top, size);
    DrawGlyph(Glyph::BracketBottom, left, bottom, size);
}

void CScoreDrawContext::DrawStaffName(RowKey topRow, RowKey bottomRow, std::string_view name, int offset,
                                      bool abbreviated)
{
    const TPageLayout* page = GetPageOfRow(topRow);
    if (!m_canvas || !page)
        return;
    const CStyledTextPainter painter(name, m_textStyles, kPartNameTextStyle,
                                     GetZoom() * (abbreviated ? kAbbreviatedNameScale : 1));
    const double middle = (GetStaffLayout(topRow).y0 + GetStaffLayout(bottomRow).GetBottom()) / 2;
    painter.Draw(*m_canvas, {ToDevice(page->left + offset), middle - painter.GetHeight() / 2},
                 GetStyleColour(kPartNameTextStyle));
}

} // namespace notavio
