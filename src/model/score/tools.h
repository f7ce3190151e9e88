#pragma once

// The palette tools and edit modes, and the filter by which each symbol tells whether the pointer may pick it.
// Tools and modes are stored in ENF files by these numbers.

#include <cstdint>

namespace notavio {

enum class Tool {
    None = 0,

    NoteDoubleWhole = 16400,
    NoteWhole = 16401,
    NoteHalf = 16402,
    NoteQuarter = 16403,
    NoteEighth = 16404,
    Note16th = 16405,
    Note32nd = 16406,
    Note64th = 16407,
    Note128th = 16408,
    Cluster = 16409,
    RightBeam = 16410,
    MiddleBeam = 16411,
    LeftBeam = 16412,
    GraceNote = 16413,
    Tie = 16414,
    MultipleTie = 16415,
    Sharp = 16416,
    DoubleSharp = 16417,
    Flat = 16418,
    DoubleFlat = 16419,
    Natural = 16420,
    Parenthesis = 16421,

    RestDoubleWhole = 16422,
    RestWhole = 16423,
    RestHalf = 16424,
    RestQuarter = 16425,
    RestEighth = 16426,
    Rest16th = 16427,
    Rest32nd = 16428,
    Rest64th = 16429,
    Rest128th = 16430,
    MultiMeasureRest = 16431,
    Dot = 16432,
    DoubleDot = 16433,

    Staccato = 16434,
    Tenuto = 16435,
    Legato = 16436,
    Accent = 16437,
    SoftAccent = 16438,
    Fermata = 16439,
    Trill = 16440,
    Mordent = 16441,
    InvertedMordent = 16442,
    Tremolo1 = 16443,
    Tremolo2 = 16444,
    Tremolo3 = 16445,
    Tremolo4 = 16446,

    TrebleClef = 16447,
    BassClef = 16448,
    MezzoSopranoClef = 16449,
    AltoClef = 16450,
    TenorClef = 16451,
    TrebleClefOctaveUp = 16452,
    TrebleClefOctaveDown = 16453,
    BassClefOctaveUp = 16454,
    BassClefOctaveDown = 16455,

    Barline = 16456,
    DoubleBarline = 16457,
    EndingBarline = 16458,
    LeftRepeat = 16459,
    RightRepeat = 16460,
    DoubleRepeat = 16461,
    DaCapoAlCoda = 16462,
    DaCapoAlFine = 16463,
    DalSegnoAlCoda = 16464,
    DaCapoAlSegno = 16465,
    Fine = 16466,
    Segno = 16467,
    EndingStart = 16468,
    EndingEnd = 16469,
    DalSegnoAlFine = 16470,
    Coda = 16471,
    ToCoda = 16472,
    RepeatLastMeasure = 16473,

    CommonTime = 16474,
    CutTime = 16475,
    Time2_2 = 16476,
    Time2_4 = 16477,
    Time3_4 = 16478,
    Time4_4 = 16479,
    Time3_8 = 16480,
    Time6_8 = 16481,

    KeyC = 16482,
    KeyG = 16483,
    KeyD = 16484,
    KeyA = 16485,
    KeyE = 16486,
    KeyB = 16487,
    KeyFSharp = 16488,
    KeyCSharp = 16489,
    KeyF = 16490,
    KeyBFlat = 16491,
    KeyEFlat = 16492,
    KeyAFlat = 16493,
    KeyDFlat = 16494,
    KeyGFlat = 16495,
    KeyCFlat = 16496,
    CustomTime = 16497,

    Duplet = 16498,
    Triplet = 16499,
    Quadruplet = 16500,
    Quintuplet = 16501,
    Sextuplet = 16502,
    CustomTuplet = 16503,

    CrescendoHairpin = 16504,
    DecrescendoHairpin = 16505,
    CrescendoText = 16506,
    DecrescendoText = 16507,
    DynamicPPP = 16508,
    DynamicPP = 16509,
    DynamicP = 16510,
    DynamicMP = 16511,
    DynamicMF = 16512,
    DynamicF = 16513,
    DynamicFF = 16514,
    DynamicFFF = 16515,
    Sforzato = 16516,
    Sforzando = 16517,

    Lento = 16518,
    Largo = 16519,
    Adagio = 16520,
    Andante = 16521,
    Allegro = 16522,
    Allegretto = 16523,
    Presto = 16524,
    Prestissimo = 16525,
    Ritenuto = 16526,
    Accelerando = 16527,
    MetronomeMark = 16528,

    Text = 16529,
    Lyric = 16530,
    GuitarChord = 16531,
    PedalDown = 16532,
    PedalUp = 16533,
    PedalLine = 16534,
    PedalLineWithText = 16535,
    Rehearsal0 = 16536,
    Rehearsal1 = 16537,
    Rehearsal2 = 16538,
    Rehearsal3 = 16539,
    Rehearsal4 = 16540,
    Rehearsal5 = 16541,
    Rehearsal6 = 16542,
    Rehearsal7 = 16543,
    Rehearsal8 = 16544,
    Rehearsal9 = 16545,

    OttavaAlta = 16546,
    OttavaBassa = 16547,
    Turn = 16548,
    DownBow = 16549,
    UpBow = 16550,
    Breath = 16551,
    Decelerando = 16552,
    PercussionClef = 16553,
    DynamicPPPP = 16554,
    DynamicFFFF = 16555,
    Arpeggio = 16556,
    Glissando = 16557,
    Fortepiano = 16558,
    DaCapo = 16559,
    DalSegno = 16560,
    Septuplet = 16561,
    ATempo = 16562,
    Expression = 16563,
    LongTremolo1 = 16564,
    LongTremolo2 = 16565,
    LongTremolo3 = 16566,
    LongTremolo4 = 16567,

    HeadShape0 = 16568,
    HeadShape1 = 16569,
    HeadShape2 = 16570,
    HeadShape3 = 16571,
    HeadShape4 = 16572,
    HeadShape5 = 16573,
};

constexpr Tool kFirstTool = Tool::NoteDoubleWhole;
constexpr int kToolCount = 174;

constexpr Tool ToolAfter(Tool first, int offset)
{
    return static_cast<Tool>(static_cast<int>(first) + offset);
}

constexpr bool IsToolIn(Tool tool, Tool first, Tool last)
{
    return tool >= first && tool <= last;
}

// The bits of the edit-mode word. Those under kEditModeField exclude each other; the rest are switches.
enum class EditMode : std::uint32_t {
    InvertStem = 0x1,
    StemDown = 0x2,
    ArrowCursor = 0x4,
    TemporaryNudge = 0x8,
    Insert = 0x10,
    Delete = 0x40,
    Select = 0x100,
    ChangeVoice = 0x400,
    Zoom = 0x800,
    Paste = 0x1000,
    PasteReplace = 0x2000,
    NoValueDialogs = 0x4000,
    Nudge = 0x8000,
    HiddenSymbols = 0x10000,
    Properties = 0x100000,
    Hand = 0x200000,
    AutoSpacing = 0x400000,
    AutoBeaming = 0x800000,
};

constexpr std::uint32_t kEditModeField = 0x30BF58;

struct TEditFilter {
    std::uint32_t modes = 0; // EditMode bits.
    Tool tool = Tool::None;
    bool forced = false; // Picks whatever can be picked, regardless of mode and tool.

    template <class... Modes>
    constexpr bool IsIn(Modes... anyOf) const
    {
        return (modes & (static_cast<std::uint32_t>(anyOf) | ...)) != 0;
    }
    template <class... Tools>
    constexpr bool UsesTool(Tools... anyOf) const
    {
        return ((tool == anyOf) || ...);
    }
    constexpr bool UsesToolIn(Tool first, Tool last) const { return IsToolIn(tool, first, last); }

    // Deleting with no tool chosen, or with one that stands for the symbol in question.
    constexpr bool Deletes(bool isOwnTool) const { return IsIn(EditMode::Delete) && (tool == Tool::None || isOwnTool); }
    // In the hidden-symbols view a click without a tool hides or shows a symbol.
    constexpr bool TogglesVisibility() const
    {
        return IsIn(EditMode::Insert) && IsIn(EditMode::HiddenSymbols) && tool == Tool::None;
    }
};

} // namespace notavio
