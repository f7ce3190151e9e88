// The characters of the music font that scores are drawn with, and their measurements.
// Names and values are those of SMuFL. Lengths are in staff spaces from the glyph's origin, y upwards;
// one em of the font is four staff spaces.
#pragma once

namespace notavio {

enum class Glyph : char32_t {
    None = 0,
    Brace = 0xE000,
    BracketTop = 0xE003,
    BracketBottom = 0xE004,
    RepeatDot = 0xE044,
    Segno = 0xE047,
    Coda = 0xE048,

    GClef = 0xE050,
    GClef8vb = 0xE052,
    GClef8va = 0xE053,
    CClef = 0xE05C,
    FClef = 0xE062,
    FClef8vb = 0xE064,
    FClef8va = 0xE065,
    UnpitchedPercussionClef1 = 0xE069,
    FourStringTabClef = 0xE06E,

    TimeSig0 = 0xE080,
    TimeSig1 = 0xE081,
    TimeSig2 = 0xE082,
    TimeSig3 = 0xE083,
    TimeSig4 = 0xE084,
    TimeSig5 = 0xE085,
    TimeSig6 = 0xE086,
    TimeSig7 = 0xE087,
    TimeSig8 = 0xE088,
    TimeSig9 = 0xE089,
    TimeSigCommon = 0xE08A,
    TimeSigCutCommon = 0xE08B,

    NoteheadDoubleWhole = 0xE0A0,
    NoteheadDoubleWholeSquare = 0xE0A1,
    NoteheadWhole = 0xE0A2,
    NoteheadHalf = 0xE0A3,
    NoteheadBlack = 0xE0A4,
    NoteheadXBlack = 0xE0A9,
    NoteheadTriangleUpWhite = 0xE0BD,
    NoteheadTriangleUpBlack = 0xE0BE,
    NoteheadDiamondBlack = 0xE0DB,
    NoteheadDiamondWhite = 0xE0DD,
    AugmentationDot = 0xE1E7,

    Tremolo1 = 0xE220,
    Tremolo2 = 0xE221,
    Tremolo3 = 0xE222,
    Tremolo4 = 0xE223,

    Flag8thUp = 0xE240,
    Flag8thDown = 0xE241,
    Flag16thUp = 0xE242,
    Flag16thDown = 0xE243,
    Flag32ndUp = 0xE244,
    Flag32ndDown = 0xE245,
    Flag64thUp = 0xE246,
    Flag64thDown = 0xE247,
    Flag128thUp = 0xE248,
    Flag128thDown = 0xE249,

    AccidentalFlat = 0xE260,
    AccidentalNatural = 0xE261,
    AccidentalSharp = 0xE262,
    AccidentalDoubleSharp = 0xE263,
    AccidentalDoubleFlat = 0xE264,
    AccidentalParensLeft = 0xE26A,
    AccidentalParensRight = 0xE26B,

    ArticAccentAbove = 0xE4A0,
    ArticStaccatoAbove = 0xE4A2,
    ArticTenutoAbove = 0xE4A4,
    ArticMarcatoAbove = 0xE4AC,
    ArticMarcatoBelow = 0xE4AD,
    FermataAbove = 0xE4C0,
    FermataBelow = 0xE4C1,
    BreathMarkComma = 0xE4CE,

    RestLonga = 0xE4E1,
    RestDoubleWhole = 0xE4E2,
    RestWhole = 0xE4E3,
    RestHalf = 0xE4E4,
    RestQuarter = 0xE4E5,
    Rest8th = 0xE4E6,
    Rest16th = 0xE4E7,
    Rest32nd = 0xE4E8,
    Rest64th = 0xE4E9,
    Rest128th = 0xE4EA,
    RestHBar = 0xE4EE,
    RestWholeLegerLine = 0xE4F4,
    RestHalfLegerLine = 0xE4F5,
    Repeat1Bar = 0xE500,

    DynamicPiano = 0xE520,
    DynamicForte = 0xE522,
    DynamicPPPP = 0xE529,
    DynamicPPP = 0xE52A,
    DynamicPP = 0xE52B,
    DynamicMP = 0xE52C,
    DynamicMF = 0xE52D,
    DynamicFF = 0xE52F,
    DynamicFFF = 0xE530,
    DynamicFFFF = 0xE531,
    DynamicFortePiano = 0xE534,
    DynamicSforzando1 = 0xE536,
    DynamicSforzato = 0xE539,

    OrnamentTrill = 0xE566,
    OrnamentTurn = 0xE567,
    OrnamentShortTrill = 0xE56C,
    OrnamentMordent = 0xE56D,
    StringsDownBow = 0xE610,
    StringsUpBow = 0xE612,
    KeyboardPedalPed = 0xE650,
    KeyboardPedalUp = 0xE655,
    WiggleTrill = 0xEAA4,
    WiggleArpeggiatoDown = 0xEAAA,

    MetNoteDoubleWhole = 0xECA0,
    MetNoteWhole = 0xECA2,
    MetNoteHalfUp = 0xECA3,
    MetNoteQuarterUp = 0xECA5,
    MetNote8thUp = 0xECA7,
    MetNote16thUp = 0xECA9,
    MetNote32ndUp = 0xECAB,
    MetNote64thUp = 0xECAD,
    MetNote128thUp = 0xECAF,
    MetAugmentationDot = 0xECB7,
};

struct TGlyphMetrics {
    Glyph glyph = Glyph::None;
    double advance = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
    // For heads, where the stem joins; for flags, how far the stem must reach beyond the origin.
    double stemUpY = 0;
    double stemDownY = 0;

    double Width() const { return right - left; }
    double Height() const { return top - bottom; }
};

constexpr double kSpacesPerEm = 4;

// All zero for Glyph::None.
const TGlyphMetrics& GetGlyphMetrics(Glyph glyph);

// The glyphs for the codes that symbols store; Glyph::None for a code that has none.
Glyph GetNoteHeadGlyph(int durationCode, int headShape);
Glyph GetRestGlyph(int durationCode);
Glyph GetFlagGlyph(int strokes, bool stemDown);
Glyph GetAccidentalGlyph(int accidentalCode);
Glyph GetClefGlyph(int clefKind);
Glyph GetDynamicsGlyph(int dynamicsKind);

bool IsAccidentalParenthesised(int accidentalCode);
// The width of an accidental's ink, parentheses included; 0 for no accidental.
double GetAccidentalWidth(int accidentalCode);

// Grace notes, their accidentals and flags are drawn at this fraction of the full size.
constexpr double kGraceScale = 0.6;

// An accidental ends this far left of the x that it is drawn at.
constexpr double kAccidentalGap = 0.22;

} // namespace notavio
