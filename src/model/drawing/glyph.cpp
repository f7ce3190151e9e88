#include "model/drawing/glyph.h"

#include <algorithm>
#include <initializer_list>

namespace notavio {
namespace {

constexpr TGlyphMetrics kMetrics[] = {
#include "model/drawing/glyph_metrics.inc"
};

Glyph Pick(int index, std::initializer_list<Glyph> glyphs)
{
    return index >= 0 && index < static_cast<int>(glyphs.size()) ? glyphs.begin()[index] : Glyph::None;
}

constexpr int kParenthesised = 0x04;

} // namespace

const TGlyphMetrics& GetGlyphMetrics(Glyph glyph)
{
    static constexpr TGlyphMetrics kNothing;
    const auto* found = std::ranges::lower_bound(kMetrics, glyph, {}, &TGlyphMetrics::glyph);
    return found != std::end(kMetrics) && found->glyph == glyph ? *found : kNothing;
}

Glyph GetNoteHeadGlyph(int durationCode, int headShape)
{
    using enum Glyph;
    if (const Glyph stemless = Pick(durationCode, {NoteheadDoubleWholeSquare, NoteheadDoubleWhole, NoteheadWhole});
        stemless != None)
        return stemless;
    const Glyph shaped = Pick(headShape, {None, NoteheadTriangleUpBlack, NoteheadTriangleUpWhite, NoteheadDiamondBlack,
                                          NoteheadDiamondWhite, NoteheadXBlack});
    if (shaped != None)
        return shaped;
    constexpr int kHalfNote = 3;
    return durationCode == kHalfNote ? NoteheadHalf : NoteheadBlack;
}

Glyph GetRestGlyph(int durationCode)
{
    using enum Glyph;
    return Pick(durationCode, {RestLonga, RestDoubleWhole, RestWhole, RestHalf, RestQuarter, Rest8th, Rest16th,
                               Rest32nd, Rest64th, Rest128th});
}

Glyph GetFlagGlyph(int strokes, bool stemDown)
{
    using enum Glyph;
    return stemDown ? Pick(strokes, {None, Flag8thDown, Flag16thDown, Flag32ndDown, Flag64thDown, Flag128thDown})
                    : Pick(strokes, {None, Flag8thUp, Flag16thUp, Flag32ndUp, Flag64thUp, Flag128thUp});
}

Glyph GetAccidentalGlyph(int accidentalCode)
{
    switch (accidentalCode & ~kParenthesised) {
    case 0x08: return Glyph::AccidentalNatural;
    case 0x20: return Glyph::AccidentalFlat;
    case 0x30: return Glyph::AccidentalDoubleFlat;
    case 0x80: return Glyph::AccidentalSharp;
    case 0xC0: return Glyph::AccidentalDoubleSharp;
    default: return Glyph::None;
    }
}

Glyph GetClefGlyph(int clefKind)
{
    using enum Glyph;
    return Pick(clefKind, {None, GClef, FClef, CClef, CClef, CClef, GClef8va, GClef8vb, FClef8va, FClef8vb,
                           UnpitchedPercussionClef1, FourStringTabClef});
}

Glyph GetDynamicsGlyph(int dynamicsKind)
{
    using enum Glyph;
    constexpr int kFirstKind = 3;
    return Pick(dynamicsKind - kFirstKind,
                {DynamicPPP, DynamicPP, DynamicPiano, DynamicMP, DynamicMF, DynamicForte, DynamicFF, DynamicFFF,
                 DynamicSforzando1, DynamicSforzato, DynamicPPPP, DynamicFFFF, DynamicFortePiano});
}

bool IsAccidentalParenthesised(int accidentalCode)
{
    return (accidentalCode & kParenthesised) != 0;
}

double GetAccidentalWidth(int accidentalCode)
{
    const double width = GetGlyphMetrics(GetAccidentalGlyph(accidentalCode)).right;
    if (width == 0 || !IsAccidentalParenthesised(accidentalCode))
        return width;
    return width + 2 * GetGlyphMetrics(Glyph::AccidentalParensLeft).advance;
}

} // namespace notavio
