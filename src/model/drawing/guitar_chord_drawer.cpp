#include "model/drawing/guitar_chord_drawer.h"

#include "base/text.h"
#include "model/drawing/score_font_cache.h"
#include "model/libraries/guitar_chord_def.h"

#include <algorithm>

namespace notavio {
namespace {

enum Appearance { DiagramAndName, DiagramOnly, NameOnly };

constexpr double kStringDistance = 18;
constexpr double kFretDistance = 20;
constexpr double kNutThickness = 4;
constexpr double kLineThickness = 1.4;
constexpr double kMarkRadius = 5.5;
constexpr double kMarkOverNut = 12;

double GetLineWidth(const TChordDrawOptions& options)
{
    return kLineThickness * options.unit;
}

// From the nut down to the baseline of the name.
double GetNameDepth(int appearance)
{
    return (appearance == NameOnly ? 4 : -1.5) * kFretDistance;
}

void DrawGrid(ICanvas& canvas, const TChordGrid& grid, const TChordDrawOptions& options)
{
    const double half = GetLineWidth(options) / 2;
    const TRectF bounds =
        TRectF{grid.stringXs.front(), grid.fretYs.front(), grid.stringXs.back(), grid.fretYs.back()}.Inflated(half,
                                                                                                              half);
    canvas.FillRect(
        {bounds.left, grid.fretYs.front() - kNutThickness * options.unit, bounds.right, grid.fretYs.front()},
        options.gridColour);
    for (const double y : grid.fretYs)
        canvas.FillRect({bounds.left, y - half, bounds.right, y + half}, options.gridColour);
    for (const double x : grid.stringXs)
        canvas.FillRect({x - half, bounds.top, x + half, bounds.bottom}, options.gridColour);
}

void DrawCross(ICanvas& canvas, const TRectF& box, const TPen& pen)
{
    const TPointF falling[] = {box.TopLeft(), {box.right, box.bottom}};
    const TPointF rising[] = {{box.left, box.bottom}, {box.right, box.top}};
    canvas.DrawPolyline(falling, pen);
    canvas.DrawPolyline(rising, pen);
}

void DrawBarre(ICanvas& canvas, double left, double right, double y, bool overNut, const TChordDrawOptions& options)
{
    const double width = right - left;
    const double lowArch = kFretDistance * options.unit / 2;
    const double inner = y - (overNut ? lowArch : std::max(lowArch, width / 4));
    const double outer = inner - 7 * options.unit;
    const TPointF crescent[] = {{left, y},  {left + width / 3, inner},  {right - width / 3, inner},
                                {right, y}, {right - width / 4, outer}, {left + width / 4, outer},
                                {left, y}};
    canvas.FillCurves(crescent, options.dotColour);
}

} // namespace

CGuitarChordChunkDrawer::CGuitarChordChunkDrawer(const CGuitarChordDef& chord, std::string name, TFont nameFont,
                                                 Colour nameColour)
    : m_chord(chord), m_name(std::move(name)), m_nameFont(std::move(nameFont)), m_nameColour(nameColour)
{
}

TFont CGuitarChordChunkDrawer::MakeChordNameFont(std::string face, bool bold, bool italic, int sizePercent,
                                                 int appearance)
{
    const double emInStrings = (appearance == NameOnly ? 17 : 12) / 13.0 * 2.66;
    return {std::move(face), emInStrings * kStringDistance * sizePercent / 100, bold, italic};
}

int CGuitarChordChunkDrawer::GetStringCount() const
{
    return m_chord.stringCount > 0 ? std::min(m_chord.stringCount, CGuitarChordDef::kMaxStrings)
                                   : CGuitarChordDef::kDefaultStringCount;
}

int CGuitarChordChunkDrawer::GetRowCount() const
{
    return m_chord.rowCount > 0 ? m_chord.rowCount : CGuitarChordDef::kDefaultRowCount;
}

void CGuitarChordChunkDrawer::DrawMarks(ICanvas& canvas, const TChordGrid& grid, const TChordDrawOptions& options) const
{
    const double radius = kMarkRadius * options.unit;
    const TPen pen{options.dotColour, GetLineWidth(options)};
    const auto isShown = [&](int row) { return row >= 0 && row < GetRowCount(); };
    const auto rowY = [&](int row) {
        return row == 0 ? grid.fretYs[0] - kMarkOverNut * options.unit : (grid.fretYs[row - 1] + grid.fretYs[row]) / 2;
    };

    for (int index = 0; index < GetStringCount(); ++index) {
        const TChordString& string = m_chord.strings[index];
        const double x = grid.stringXs[index];
        if (string.mark != StringMark::None && isShown(string.row)) {
            const bool muted = string.mark == StringMark::Muted;
            const double y = rowY(muted ? 0 : string.row);
            const TRectF box = TRectF{x, y, x, y}.Inflated(radius, radius);
            if (muted)
                DrawCross(canvas, box.Inflated(-pen.width, -pen.width), pen);
            else if (string.row == 0)
                canvas.DrawEllipse(box.Inflated(-pen.width / 2, -pen.width / 2), pen);
            else
                canvas.FillEllipse(box, options.dotColour);
        }
        const int lastString = std::min(string.barreLastString, GetStringCount() - 1);
        if (string.startsBarre && isShown(string.barreRow) && lastString > index)
            DrawBarre(canvas, x, grid.stringXs[lastString], rowY(string.barreRow), string.barreRow == 0, options);
    }
}

TChordGrid CGuitarChordChunkDrawer::Draw(ICanvas& canvas, TPointF bottomMiddle, const TChordDrawOptions& options) const
{
    const double stringDistance = kStringDistance * options.unit;
    const double fretDistance = kFretDistance * options.unit;
    TChordGrid grid;
    for (int string = 0; string < GetStringCount(); ++string)
        grid.stringXs.push_back(bottomMiddle.x + (string - (GetStringCount() - 1) / 2.0) * stringDistance);
    for (int row = 0; row < GetRowCount(); ++row)
        grid.fretYs.push_back(bottomMiddle.y - (GetRowCount() - 1 - row) * fretDistance);
    const double nut = grid.fretYs.front();

    const bool ownColour = (options.flags & kDrawActiveStaff) && !(options.flags & (kDrawSelected | kDrawHighlighted));
    const Colour textColour = options.flags & kDrawBlack ? kBlack : ownColour ? m_nameColour : options.gridColour;
    TFont font = m_nameFont;
    if (options.appearance == DiagramAndName || options.appearance == NameOnly) {
        font.size *= options.unit;
        const double baseline = nut + GetNameDepth(options.appearance) * options.unit;
        canvas.DrawText(m_name, {bottomMiddle.x - GetTextWidth(m_name, font) / 2, baseline}, font, textColour);
    }
    if (options.appearance != DiagramAndName && options.appearance != DiagramOnly)
        return grid;

    DrawGrid(canvas, grid, options);
    DrawMarks(canvas, grid, options);
    if (m_chord.baseFret >= 2) {
        font.size = 1.9 * stringDistance;
        const TPointF origin{grid.stringXs.back() + stringDistance / 2, nut + font.size * kCapitalHeight / 2};
        canvas.DrawText(Format("%dfr.", m_chord.baseFret), origin, font, textColour);
    }
    return grid;
}

TRectF CGuitarChordChunkDrawer::GetBounds(int appearance) const
{
    const double nut = -(GetRowCount() - 1) * kFretDistance;
    const double halfWidth = (GetStringCount() + 1) * kStringDistance / 2;
    const double labelWidth = m_chord.baseFret < 2 ? 0 : (m_chord.baseFret < 10 ? 2.2 : 3.2) * kStringDistance;
    const TRectF diagram{-halfWidth, nut - kFretDistance, halfWidth + labelWidth, 0};

    const double halfName = std::max(kStringDistance, GetTextWidth(m_name, m_nameFont) / 2);
    const double baseline = nut + GetNameDepth(appearance);
    const TRectF name{-halfName, baseline - m_nameFont.size * kCapitalHeight, halfName, baseline};
    return appearance == NameOnly ? name : appearance == DiagramOnly ? diagram : diagram.United(name);
}

TChordGrid CGuitarChordChunkDrawer::DrawCentred(ICanvas& canvas, TPointF middle, const TChordDrawOptions& options) const
{
    return Draw(canvas, middle + TPointF{0, (GetRowCount() - 1) * kFretDistance * options.unit / 2}, options);
}

TChordGrid CGuitarChordChunkDrawer::DrawLeftAligned(ICanvas& canvas, TPointF leftMiddle,
                                                    const TChordDrawOptions& options) const
{
    return DrawCentred(canvas, leftMiddle + TPointF{(GetStringCount() - 1) * kStringDistance * options.unit / 2, 0},
                       options);
}

} // namespace notavio
