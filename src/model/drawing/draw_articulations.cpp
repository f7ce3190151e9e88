// Stacks articulations, ornaments, bowings and fermatas outwards from a chord.

#include "model/drawing/articulation_marks.h"
#include "model/drawing/score_draw_context.h"
#include "model/score/staff_position.h"

#include <algorithm>
#include <cmath>

namespace notavio {

// One side of a chord. Distances are in staff spaces, growing away from the staff's outermost line on that side.
class CScoreDrawContext::CMarkStack {
public:
    CMarkStack(CScoreDrawContext& context, double x, int startStep, bool above)
        : m_context(context), m_x(x), m_above(above), m_space(context.GetLineSpacing())
    {
        const int selector = startStep & kStaffSelectorMask;
        const TStaffLayout* neighbour = context.GetRowBelow(GetRowDistance(startStep));
        const TRowGeometry& row = (neighbour ? *neighbour : context.GetStaffLayout()).row;
        const int outerLine = above ? row.topStep : row.bottomStep;
        m_outerLineY = context.StepToY(selector | outerLine);
        m_staffHeight = (row.topStep - row.bottomStep) / 2.0;
        const int stepsOutside = (LineOf(startStep) - outerLine) * (above ? 1 : -1);
        m_free = stepsOutside / 2.0 - kStartClearance;
    }

    void Draw(const TArticulationMarks& marks, int fermata)
    {
        if (Holds(marks.tenuto))
            AddBetweenLines(Glyph::ArticTenutoAbove);
        if (Holds(marks.staccato))
            AddBetweenLines(Glyph::ArticStaccatoAbove);
        if (Holds(marks.accent))
            Add(Glyph::ArticAccentAbove);
        if (Holds(marks.softAccent))
            Add(m_above ? Glyph::ArticMarcatoAbove : Glyph::ArticMarcatoBelow);
        if (Holds(marks.mordent))
            AddOrnament(Glyph::OrnamentShortTrill, marks.upperAccidental, 0);
        if (Holds(marks.invertedMordent))
            AddOrnament(Glyph::OrnamentMordent, 0, marks.lowerAccidental);
        if (Holds(marks.turn))
            AddOrnament(Glyph::OrnamentTurn, marks.upperAccidental, marks.lowerAccidental);
        if (Holds(marks.bowing))
            Add(std::abs(marks.bowing) == 1 ? Glyph::StringsDownBow : Glyph::StringsUpBow);
        if (Holds(fermata))
            Add(m_above ? Glyph::FermataAbove : Glyph::FermataBelow, 1, kOrnamentClearance);
        if (m_above && (marks.sforzato == 1 || marks.sforzato == 2))
            AddDynamics(marks.sforzato == 1 ? kSforzatoKind : kSforzandoKind);
    }

private:
    // The start lies a space and a half from the middle of the outer head, whose edge is half a space out.
    static constexpr double kStartClearance = 0.65;
    static constexpr double kGap = 0.3;
    static constexpr double kStaffClearance = 0.4;
    static constexpr double kOrnamentClearance = 0.8;
    static constexpr double kOrnamentScale = 0.85;
    static constexpr int kSforzatoKind = 11;
    static constexpr int kSforzandoKind = 12;

    bool Holds(int side) const { return m_above ? side < 0 : side > 0; }
    double ToY(double distance) const { return m_outerLineY + (m_above ? -distance : distance) * m_space; }

    void Place(Glyph glyph, double middle, double scale)
    {
        m_context.DrawCentredGlyph(glyph, m_x, ToY(middle), m_space * scale);
        m_free = middle + GetGlyphMetrics(glyph).Height() * scale / 2 + kGap;
    }

    // A dot or a dash is lost on a staff line.
    void AddBetweenLines(Glyph glyph)
    {
        double middle = m_free + GetGlyphMetrics(glyph).Height() / 2;
        if (middle < 0.5 && middle > -m_staffHeight - 0.5)
            middle = std::ceil(middle - 0.55) + 0.5;
        Place(glyph, middle, 1);
    }

    void Add(Glyph glyph, double scale = 1, double clearance = kStaffClearance)
    {
        if (glyph != Glyph::None)
            Place(glyph, std::max(m_free, clearance) + GetGlyphMetrics(glyph).Height() * scale / 2, scale);
    }

    void AddOrnament(Glyph glyph, int upperAccidental, int lowerAccidental)
    {
        Add(GetAccidentalGlyph(m_above ? lowerAccidental : upperAccidental), kGraceScale);
        Add(glyph, kOrnamentScale, kOrnamentClearance);
        Add(GetAccidentalGlyph(m_above ? upperAccidental : lowerAccidental), kGraceScale);
    }

    void AddDynamics(int kind)
    {
        const double descent = -GetGlyphMetrics(GetDynamicsGlyph(kind)).bottom;
        m_context.WriteDynamicsWord(kind, m_x, ToY(std::max(m_free, kStaffClearance) + descent), Align::Centre);
    }

    CScoreDrawContext& m_context;
    double m_x;
    bool m_above;
    double m_space;
    double m_outerLineY = 0;
    double m_staffHeight = 0;
    double m_free = 0;
};

void CScoreDrawContext::DrawArticulations(int x, int stepAbove, int stepBelow, const TArticulationMarks* marks,
                                          int fermata)
{
    const TArticulationMarks shown = marks ? *marks : TArticulationMarks{};
    CMarkStack(*this, XToDevice(x), stepAbove, true).Draw(shown, fermata);
    CMarkStack(*this, XToDevice(x), stepBelow, false).Draw(shown, fermata);
}

} // namespace notavio
