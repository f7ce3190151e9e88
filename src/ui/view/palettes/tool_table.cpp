#include "ui/view/palettes/tool_table.h"

#include "base/text.h"

#include <array>

namespace notavio {
namespace {

using enum IconStyle;
using D = DrawnIcon;

constexpr TButtonInfo Glyphs(Tool tool, const char* music, const char* caption = "")
{
    return {static_cast<int>(tool), {Music, music, caption}};
}
constexpr TButtonInfo Words(Tool tool, const char* caption, IconStyle style = ItalicCaption)
{
    return {static_cast<int>(tool), {style, "", caption}};
}
constexpr TButtonInfo Picture(Tool tool, DrawnIcon drawn, const char* music = "", const char* caption = "")
{
    return {static_cast<int>(tool), {Drawn, music, caption, drawn}};
}

// Flyouts, in id order from kFirstFlyout.
constexpr std::array kRehearsalMarks{
    Words(Tool::Rehearsal0, "1", Caption), Words(Tool::Rehearsal1, "2", Caption),
    Words(Tool::Rehearsal2, "3", Caption), Words(Tool::Rehearsal3, "4", Caption),
    Words(Tool::Rehearsal4, "5", Caption), Words(Tool::Rehearsal5, "6", Caption),
    Words(Tool::Rehearsal6, "7", Caption), Words(Tool::Rehearsal7, "8", Caption),
    Words(Tool::Rehearsal8, "9", Caption), Words(Tool::Rehearsal9, "10", Caption),
};
constexpr std::array kDynamicMarks{
    Glyphs(Tool::DynamicFFFF, "\uE531"), Glyphs(Tool::DynamicFFF, "\uE530"),  Glyphs(Tool::DynamicFF, "\uE52F"),
    Glyphs(Tool::DynamicF, "\uE522"),    Glyphs(Tool::DynamicMF, "\uE52D"),   Glyphs(Tool::Fortepiano, "\uE534"),
    Glyphs(Tool::DynamicMP, "\uE52C"),   Glyphs(Tool::DynamicP, "\uE520"),    Glyphs(Tool::DynamicPP, "\uE52B"),
    Glyphs(Tool::DynamicPPP, "\uE52A"),  Glyphs(Tool::DynamicPPPP, "\uE529"),
};
constexpr std::array kTempoChanges{
    Words(Tool::Accelerando, "accel.", BoldItalicCaption),
    Words(Tool::Decelerando, "decel.", BoldItalicCaption),
    Words(Tool::Ritenuto, "rit.", BoldItalicCaption),
};
constexpr std::array kTempoWords{
    Words(Tool::Lento, "Lento", BoldItalicCaption),     Words(Tool::Largo, "Largo", BoldItalicCaption),
    Words(Tool::Adagio, "Adagio", BoldItalicCaption),   Words(Tool::Andante, "Andante", BoldItalicCaption),
    Words(Tool::Allegro, "Allegro", BoldItalicCaption), Words(Tool::Allegretto, "Allegretto", BoldItalicCaption),
    Words(Tool::Presto, "Presto", BoldItalicCaption),   Words(Tool::Prestissimo, "Prestiss.", BoldItalicCaption),
    Words(Tool::ATempo, "a tempo", BoldItalicCaption),
};
constexpr std::array kTremolos{
    Glyphs(Tool::Tremolo1, "\uE0A4\uE220"),           Glyphs(Tool::Tremolo2, "\uE0A4\uE221"),
    Glyphs(Tool::Tremolo3, "\uE0A4\uE222"),           Glyphs(Tool::Tremolo4, "\uE0A4\uE223"),
    Glyphs(Tool::LongTremolo1, "\uE0A3\uE220\uE0A3"), Glyphs(Tool::LongTremolo2, "\uE0A3\uE221\uE0A3"),
    Glyphs(Tool::LongTremolo3, "\uE0A3\uE222\uE0A3"), Glyphs(Tool::LongTremolo4, "\uE0A3\uE223\uE0A3"),
};
constexpr std::array kMordents{Glyphs(Tool::Mordent, "\uE56C"), Glyphs(Tool::InvertedMordent, "\uE56D")};
constexpr std::array kAccidentals{
    Glyphs(Tool::Sharp, "\uE262"),      Glyphs(Tool::DoubleSharp, "\uE263"), Glyphs(Tool::Flat, "\uE260"),
    Glyphs(Tool::DoubleFlat, "\uE264"), Glyphs(Tool::Natural, "\uE261"),
};
constexpr std::array kTies{Picture(Tool::Tie, D::Tie), Picture(Tool::MultipleTie, D::Tie, "", "2")};
constexpr std::array kDots{Glyphs(Tool::Dot, "\uE0A4\uE1E7"), Glyphs(Tool::DoubleDot, "\uE0A4\uE1E7\uE1E7")};
constexpr std::array kBeams{
    Picture(Tool::RightBeam, D::RightBeam),
    Picture(Tool::LeftBeam, D::LeftBeam),
    Picture(Tool::MiddleBeam, D::MiddleBeam),
};
constexpr std::array kTuplets{
    Glyphs(Tool::Duplet, "\uE882"),     Glyphs(Tool::Triplet, "\uE883"),   Glyphs(Tool::Quadruplet, "\uE884"),
    Glyphs(Tool::Quintuplet, "\uE885"), Glyphs(Tool::Sextuplet, "\uE886"), Glyphs(Tool::Septuplet, "\uE887"),
    Words(Tool::CustomTuplet, "n:m"),
};
constexpr std::array kRests{
    Glyphs(Tool::MultiMeasureRest, "\uE4EE"), Glyphs(Tool::RestDoubleWhole, "\uE4E2"),
    Glyphs(Tool::RestWhole, "\uE4E3"),        Glyphs(Tool::RestHalf, "\uE4E4"),
    Glyphs(Tool::RestQuarter, "\uE4E5"),      Glyphs(Tool::RestEighth, "\uE4E6"),
    Glyphs(Tool::Rest16th, "\uE4E7"),         Glyphs(Tool::Rest32nd, "\uE4E8"),
    Glyphs(Tool::Rest64th, "\uE4E9"),         Glyphs(Tool::Rest128th, "\uE4EA"),
};
constexpr std::array kNotes{
    Glyphs(Tool::NoteDoubleWhole, "\uECA0"), Glyphs(Tool::NoteWhole, "\uECA2"),  Glyphs(Tool::NoteHalf, "\uECA3"),
    Glyphs(Tool::NoteQuarter, "\uECA5"),     Glyphs(Tool::NoteEighth, "\uECA7"), Glyphs(Tool::Note16th, "\uECA9"),
    Glyphs(Tool::Note32nd, "\uECAB"),        Glyphs(Tool::Note64th, "\uECAD"),   Glyphs(Tool::Note128th, "\uECAF"),
};
constexpr std::array kJumps{
    Words(Tool::DaCapoAlSegno, "D.C.\nal S."),
    Words(Tool::DaCapoAlFine, "D.C.\nal Fine"),
    Words(Tool::DalSegnoAlFine, "D.S.\nal Fine"),
    Words(Tool::DaCapoAlCoda, "D.C.\nal Coda"),
    Words(Tool::DalSegnoAlCoda, "D.S.\nal Coda"),
    Glyphs(Tool::DaCapo, "\uE046"),
    Glyphs(Tool::DalSegno, "\uE045"),
    Glyphs(Tool::Segno, "\uE047"),
    Words(Tool::Fine, "Fine"),
    Glyphs(Tool::Coda, "\uE048"),
    Words(Tool::ToCoda, "To\nCoda"),
};
constexpr std::array kKeySignatures{
    Words(Tool::KeyC, "C", Caption),
    Glyphs(Tool::KeyG, "\uE262", "1"),
    Glyphs(Tool::KeyD, "\uE262", "2"),
    Glyphs(Tool::KeyA, "\uE262", "3"),
    Glyphs(Tool::KeyE, "\uE262", "4"),
    Glyphs(Tool::KeyB, "\uE262", "5"),
    Glyphs(Tool::KeyFSharp, "\uE262", "6"),
    Glyphs(Tool::KeyCSharp, "\uE262", "7"),
    TButtonInfo{kInertCell, {}},
    Glyphs(Tool::KeyF, "\uE260", "1"),
    Glyphs(Tool::KeyBFlat, "\uE260", "2"),
    Glyphs(Tool::KeyEFlat, "\uE260", "3"),
    Glyphs(Tool::KeyAFlat, "\uE260", "4"),
    Glyphs(Tool::KeyDFlat, "\uE260", "5"),
    Glyphs(Tool::KeyGFlat, "\uE260", "6"),
    Glyphs(Tool::KeyCFlat, "\uE260", "7"),
};
// A slash stacks the figures of a time signature.
constexpr std::array kTimeSignatures{
    Glyphs(Tool::CommonTime, "\uE08A"),      Glyphs(Tool::CutTime, "\uE08B"),
    Glyphs(Tool::Time2_2, "\uE082/\uE082"),  Glyphs(Tool::Time2_4, "\uE082/\uE084"),
    Glyphs(Tool::Time3_4, "\uE083/\uE084"),  Glyphs(Tool::Time4_4, "\uE084/\uE084"),
    Glyphs(Tool::Time3_8, "\uE083/\uE088"),  Glyphs(Tool::Time6_8, "\uE086/\uE088"),
    Words(Tool::CustomTime, "n/m", Caption),
};
constexpr std::array kOttavas{Glyphs(Tool::OttavaAlta, "\uE511"), Glyphs(Tool::OttavaBassa, "\uE512")};
constexpr std::array kClefs{
    Glyphs(Tool::TrebleClef, "\uE050"),
    Glyphs(Tool::TrebleClefOctaveUp, "\uE053"),
    Glyphs(Tool::TrebleClefOctaveDown, "\uE052"),
    Glyphs(Tool::BassClef, "\uE062"),
    Glyphs(Tool::BassClefOctaveUp, "\uE065"),
    Glyphs(Tool::BassClefOctaveDown, "\uE064"),
    Glyphs(Tool::AltoClef, "\uE05C"),
    Glyphs(Tool::TenorClef, "\uE05C", "T"),
    Glyphs(Tool::MezzoSopranoClef, "\uE05C", "M"),
};

constexpr std::array<TFlyoutInfo, kFlyoutCount> kFlyouts{{
    {16366, "Rehearsal marks", kRehearsalMarks},
    {16367, "Dynamics", kDynamicMarks},
    {16368, "Tempo", kTempoChanges},
    {16369, "Tempo", kTempoWords},
    {16370, "Tremolos", kTremolos},
    {16371, "Mordents", kMordents},
    {16372, "Accidentals", kAccidentals},
    {16373, "Ties", kTies},
    {16374, "Dots", kDots},
    {16375, "Beams", kBeams},
    {16376, "Tuplets", kTuplets},
    {16377, "Rests", kRests},
    {16378, "Notes", kNotes},
    {16379, "Jump symbols", kJumps},
    {16380, "Key signatures", kKeySignatures, 8},
    {16381, "Time signatures", kTimeSignatures},
    {16382, "Ottava signs", kOttavas},
    {16383, "Clefs", kClefs},
}};

constexpr const TFlyoutInfo* Flyout(int id)
{
    return &kFlyouts[id - kFirstFlyout];
}

constexpr TPaletteButton Plain(TButtonInfo face)
{
    return {face, nullptr};
}
constexpr TPaletteButton WithFlyout(int flyout, Tool face)
{
    for (const TButtonInfo& button : Flyout(flyout)->buttons)
        if (button.command == static_cast<int>(face))
            return {button, Flyout(flyout)};
    return {};
}

constexpr std::array kNotesRests{
    WithFlyout(16378, Tool::NoteQuarter), Plain(Picture(Tool::Cluster, D::None, "\uE0A4", "+")),
    WithFlyout(16377, Tool::RestQuarter), WithFlyout(16376, Tool::Triplet),
    WithFlyout(16375, Tool::RightBeam),   Plain(Glyphs(Tool::GraceNote, "\uE560")),
    WithFlyout(16374, Tool::Dot),         WithFlyout(16373, Tool::MultipleTie),
    WithFlyout(16372, Tool::Sharp),       Plain(Glyphs(Tool::Parenthesis, "\uE26A\uE26B")),
};
constexpr std::array kBarlines{
    Plain(Glyphs(Tool::Barline, "\uE030")),
    Plain(Glyphs(Tool::DoubleBarline, "\uE031")),
    Plain(Glyphs(Tool::LeftRepeat, "\uE040")),
    Plain(Glyphs(Tool::RightRepeat, "\uE041")),
    Plain(Glyphs(Tool::DoubleRepeat, "\uE042")),
    Plain(Glyphs(Tool::EndingBarline, "\uE032")),
    Plain(Words(Tool::EndingStart, "\u250C1.", Caption)),
    Plain(Words(Tool::EndingEnd, "1.\u2510", Caption)),
    Plain(Glyphs(Tool::RepeatLastMeasure, "\uE500")),
    WithFlyout(16379, Tool::Segno),
};
constexpr std::array kClefsSignatures{
    WithFlyout(16383, Tool::TrebleClef),
    WithFlyout(16382, Tool::OttavaAlta),
    WithFlyout(16381, Tool::Time4_4),
    WithFlyout(16380, Tool::KeyF),
};
constexpr std::array kArticulations{
    Plain(Picture(Tool::Legato, D::Slur)),
    Plain(Words(Tool::Expression, "expr.")),
    Plain(Glyphs(Tool::Turn, "\uE567")),
    Plain(Glyphs(Tool::Fermata, "\uE4C0")),
    Plain(Glyphs(Tool::Staccato, "\uE4A2")),
    Plain(Glyphs(Tool::Tenuto, "\uE4A4")),
    Plain(Glyphs(Tool::Accent, "\uE4A0")),
    Plain(Glyphs(Tool::SoftAccent, "\uE4AC")),
    Plain(Glyphs(Tool::Trill, "\uE566")),
    Plain(Glyphs(Tool::Sharp, "\uE262")),
    Plain(Glyphs(Tool::Flat, "\uE260")),
    Plain(Glyphs(Tool::Natural, "\uE261")),
    WithFlyout(16371, Tool::Mordent),
    WithFlyout(16370, Tool::Tremolo1),
    Plain(Picture(Tool::Arpeggio, D::Arpeggio, "\uEAA9\uEAA9\uEAA9")),
    Plain(Picture(Tool::Glissando, D::Glissando)),
};
constexpr std::array kDynamics{
    Plain(Picture(Tool::CrescendoHairpin, D::Crescendo)),
    Plain(Picture(Tool::DecrescendoHairpin, D::Decrescendo)),
    Plain(Words(Tool::CrescendoText, "cresc.")),
    Plain(Words(Tool::DecrescendoText, "decresc.")),
    WithFlyout(16367, Tool::DynamicF),
    Plain(Glyphs(Tool::Sforzato, "\uE536")),
    Plain(Glyphs(Tool::Sforzando, "\uE539")),
};
constexpr std::array kTempo{
    Plain(Glyphs(Tool::MetronomeMark, "\uECA5", "= 120")),
    WithFlyout(16369, Tool::Allegro),
    WithFlyout(16368, Tool::Accelerando),
};
constexpr std::array kTextTools{
    Plain(Words(Tool::Text, "Abc", Caption)),
    Plain(Words(Tool::Lyric, "la-la")),
    Plain(Words(Tool::GuitarChord, "C7", Caption)),
    Plain({kNudgeCommand, {Caption, "", "\u2195"}}),
    WithFlyout(16366, Tool::Rehearsal0),
    Plain(Glyphs(Tool::Breath, "\uE4CE")),
    Plain(Picture(Tool::PedalLine, D::Pedal)),
    Plain(Picture(Tool::PedalLineWithText, D::Pedal, "\uE650")),
    Plain(Glyphs(Tool::PedalDown, "\uE650")),
    Plain(Glyphs(Tool::PedalUp, "\uE655")),
    Plain(Glyphs(Tool::DownBow, "\uE610")),
    Plain(Glyphs(Tool::UpBow, "\uE612")),
};

constexpr std::array<TPaletteInfo, kPaletteCount> kPalettes{{
    {PaletteId::NotesRests, "Notes & Rests", "F2", {23, 23}, 2, {0, 0}, true, kNotesRests},
    {PaletteId::Barlines, "Barlines & Repeats", "F5", {23, 36}, 2, {0, 224}, true, kBarlines},
    {PaletteId::ClefsSignatures, "Clefs & Signatures", "F4", {23, 23}, 2, {0, 140}, true, kClefsSignatures, 2, 36},
    {PaletteId::Articulations, "Articulations", "F3", {23, 23}, 2, {0, 430}, true, kArticulations},
    {PaletteId::Dynamics, "Dynamics", "F8", {47, 21}, 1, {101, 136}, false, kDynamics},
    {PaletteId::Tempo, "Tempo", "F6", {69, 21}, 1, {156, 136}, false, kTempo},
    {PaletteId::TextTools, "Text and Tools", "F7", {23, 23}, 2, {233, 136}, false, kTextTools},
}};

struct TToolName {
    Tool tool;
    const char* name;
};

// Names of the tools that differ from their neighbours; the rest are filled in below.
constexpr TToolName kNames[]{
    {Tool::NoteDoubleWhole, "Note 2/1"},
    {Tool::NoteWhole, "Note 1/1"},
    {Tool::NoteHalf, "Note 1/2"},
    {Tool::NoteQuarter, "Note 1/4"},
    {Tool::NoteEighth, "Note 1/8"},
    {Tool::Note16th, "Note 1/16"},
    {Tool::Note32nd, "Note 1/32"},
    {Tool::Note64th, "Note 1/64"},
    {Tool::Note128th, "Note 1/128"},
    {Tool::Cluster, "Cluster"},
    {Tool::RightBeam, "Right Beam"},
    {Tool::MiddleBeam, "Middle Beam"},
    {Tool::LeftBeam, "Left Beam"},
    {Tool::GraceNote, "Grace Note"},
    {Tool::Tie, "Tie"},
    {Tool::MultipleTie, "Multiple Tie"},
    {Tool::Sharp, "Sharp"},
    {Tool::DoubleSharp, "Double Sharp"},
    {Tool::Flat, "Flat"},
    {Tool::DoubleFlat, "Double Flat"},
    {Tool::Natural, "Natural"},
    {Tool::Parenthesis, "Parenthesis"},
    {Tool::RestDoubleWhole, "Rest 2/1"},
    {Tool::RestWhole, "Rest 1/1"},
    {Tool::RestHalf, "Rest 1/2"},
    {Tool::RestQuarter, "Rest 1/4"},
    {Tool::RestEighth, "Rest 1/8"},
    {Tool::Rest16th, "Rest 1/16"},
    {Tool::Rest32nd, "Rest 1/32"},
    {Tool::Rest64th, "Rest 1/64"},
    {Tool::Rest128th, "Rest 1/128"},
    {Tool::MultiMeasureRest, "Multiple-measure Rest"},
    {Tool::Dot, "Dot"},
    {Tool::DoubleDot, "Double Dot"},
    {Tool::Staccato, "Staccato"},
    {Tool::Tenuto, "Tenuto"},
    {Tool::Legato, "Legato"},
    {Tool::Accent, "Accent"},
    {Tool::SoftAccent, "Soft Accent"},
    {Tool::Fermata, "Fermata"},
    {Tool::Trill, "Trill"},
    {Tool::Mordent, "Mordent"},
    {Tool::InvertedMordent, "Inverted Mordent"},
    {Tool::Tremolo1, "Tremolo"},
    {Tool::Tremolo2, "Tremolo"},
    {Tool::Tremolo3, "Tremolo"},
    {Tool::Tremolo4, "Tremolo"},
    {Tool::TrebleClef, "Treble Clef"},
    {Tool::BassClef, "Bass Clef"},
    {Tool::MezzoSopranoClef, "Mezzosoprano Clef"},
    {Tool::AltoClef, "Alto Clef"},
    {Tool::TenorClef, "Tenor Clef"},
    {Tool::TrebleClefOctaveUp, "Ottava Alta"},
    {Tool::TrebleClefOctaveDown, "Ottava Bassa"},
    {Tool::BassClefOctaveUp, "Ottava Alta"},
    {Tool::BassClefOctaveDown, "Ottava Bassa"},
    {Tool::Barline, "Barline"},
    {Tool::DoubleBarline, "Double Barline"},
    {Tool::EndingBarline, "Ending Barline"},
    {Tool::LeftRepeat, "Left Repeat"},
    {Tool::RightRepeat, "Right Repeat"},
    {Tool::DoubleRepeat, "Double Repeat"},
    {Tool::DaCapoAlCoda, "Da Capo al Coda"},
    {Tool::DaCapoAlFine, "Da Capo Al Fine"},
    {Tool::DalSegnoAlCoda, "Dal Segno al Coda"},
    {Tool::DaCapoAlSegno, "Da Capo Al Segno"},
    {Tool::Fine, "Fine"},
    {Tool::Segno, "Segno"},
    {Tool::EndingStart, "Start of alternative repetition"},
    {Tool::EndingEnd, "End of alternative repetition"},
    {Tool::DalSegnoAlFine, "Dal Segno al Fine"},
    {Tool::Coda, "Coda"},
    {Tool::ToCoda, "To Coda"},
    {Tool::RepeatLastMeasure, "Repeat last measure"},
    {Tool::KeyC, "C Major / A Minor"},
    {Tool::KeyG, "G Major / E Minor"},
    {Tool::KeyD, "D Major / B Minor"},
    {Tool::KeyA, "A Major / F# Minor"},
    {Tool::KeyE, "E Major / C# Minor"},
    {Tool::KeyB, "B Major / G# Minor"},
    {Tool::KeyFSharp, "F# Major / D# Minor"},
    {Tool::KeyCSharp, "C# Major / A# Minor"},
    {Tool::KeyF, "F Major / D Minor"},
    {Tool::KeyBFlat, "Bb Major / G Minor"},
    {Tool::KeyEFlat, "Eb Major / C Minor"},
    {Tool::KeyAFlat, "Ab Major / F Minor"},
    {Tool::KeyDFlat, "Db Major / Bb Minor"},
    {Tool::KeyGFlat, "Gb Major / Eb Minor"},
    {Tool::KeyCFlat, "Cb Major / Ab Minor"},
    {Tool::Duplet, "Duplet"},
    {Tool::Triplet, "Triplet"},
    {Tool::Quadruplet, "Quadruplet"},
    {Tool::Quintuplet, "Quintuplet"},
    {Tool::Sextuplet, "Sextuplet"},
    {Tool::CustomTuplet, "Custom Rhythmic Group"},
    {Tool::CrescendoHairpin, "Crescendo"},
    {Tool::DecrescendoHairpin, "Decrescendo"},
    {Tool::CrescendoText, "Crescendo"},
    {Tool::DecrescendoText, "Decrescendo"},
    {Tool::DynamicPPP, "ppp"},
    {Tool::DynamicPP, "Pianissimo"},
    {Tool::DynamicP, "Piano"},
    {Tool::DynamicMP, "Mezzopiano"},
    {Tool::DynamicMF, "Mezzoforte"},
    {Tool::DynamicF, "Forte"},
    {Tool::DynamicFF, "Fortissimo"},
    {Tool::DynamicFFF, "fff"},
    {Tool::Sforzato, "Sforzato"},
    {Tool::Sforzando, "Sforzando"},
    {Tool::Lento, "Lento"},
    {Tool::Largo, "Largo"},
    {Tool::Adagio, "Adagio"},
    {Tool::Andante, "Andante"},
    {Tool::Allegro, "Allegro"},
    {Tool::Allegretto, "Allegretto"},
    {Tool::Presto, "Presto"},
    {Tool::Prestissimo, "Prestissimo"},
    {Tool::Ritenuto, "Ritenuto"},
    {Tool::Accelerando, "Accelerando"},
    {Tool::MetronomeMark, "Metronome Mark"},
    {Tool::Text, "Text"},
    {Tool::Lyric, "Lyric"},
    {Tool::GuitarChord, "Guitar chord"},
    {Tool::PedalDown, "Pedal"},
    {Tool::PedalUp, "Pedal"},
    {Tool::PedalLine, "Pedal"},
    {Tool::PedalLineWithText, "Pedal"},
    {Tool::OttavaAlta, "Ottava alto"},
    {Tool::OttavaBassa, "Ottava basso"},
    {Tool::Turn, "Turn"},
    {Tool::DownBow, "Down Bow"},
    {Tool::UpBow, "Up Bow"},
    {Tool::Breath, "Breath"},
    {Tool::Decelerando, "decel."},
    {Tool::PercussionClef, "Percussion Clef"},
    {Tool::DynamicPPPP, "pppp"},
    {Tool::DynamicFFFF, "ffff"},
    {Tool::Arpeggio, "Arpeggio"},
    {Tool::Glissando, "Glissando"},
    {Tool::Fortepiano, "Fortepiano"},
    {Tool::DaCapo, "Da Capo"},
    {Tool::DalSegno, "Dal Segno"},
    {Tool::Septuplet, "Septuplet"},
    {Tool::ATempo, "a tempo"},
    {Tool::Expression, "Expression"},
};

// The tips that carry the key which chooses the tool.
constexpr TToolName kTips[]{
    {Tool::NoteDoubleWhole, "Note 2/1 (9)"},
    {Tool::NoteWhole, "Note 1/1 (1)"},
    {Tool::NoteHalf, "Note 1/2 (2)"},
    {Tool::NoteQuarter, "Note 1/4 (3)"},
    {Tool::NoteEighth, "Note 1/8 (4)"},
    {Tool::Note16th, "Note 1/16 (5)"},
    {Tool::Note32nd, "Note 1/32 (6)"},
    {Tool::Note64th, "Note 1/64 (7)"},
    {Tool::Note128th, "Note 1/128 (8)"},
    {Tool::Cluster, "Cluster (Z)"},
    {Tool::Sharp, "Sharp (Ctrl+3)"},
    {Tool::Flat, "Flat (Ctrl+2)"},
    {Tool::Natural, "Natural (Ctrl+1)"},
    {Tool::RestWhole, "Rest 1/1 (Shift+1)"},
    {Tool::RestHalf, "Rest 1/2 (Shift+2)"},
    {Tool::RestQuarter, "Rest 1/4 (Shift+3)"},
    {Tool::RestEighth, "Rest 1/8 (Shift+4)"},
    {Tool::Rest16th, "Rest 1/16 (Shift+5)"},
    {Tool::Rest32nd, "Rest 1/32 (Shift+6)"},
    {Tool::Dot, "Dot (D)"},
    {Tool::Barline, "Barline (I)"},
    {Tool::Triplet, "Triplet (T)"},
    {Tool::DynamicP, "Piano (P)"},
    {Tool::EndingStart, "Start alt rep"},
    {Tool::EndingEnd, "End alt rep"},
};

const char* Lookup(std::span<const TToolName> names, int command)
{
    for (const TToolName& entry : names)
        if (static_cast<int>(entry.tool) == command)
            return entry.name;
    return nullptr;
}

} // namespace

std::span<const TPaletteInfo> GetPaletteTable()
{
    return kPalettes;
}

const TPaletteInfo& GetPaletteInfo(int paletteIndex)
{
    return kPalettes.at(static_cast<std::size_t>(paletteIndex));
}

std::span<const TFlyoutInfo> GetFlyoutTable()
{
    return kFlyouts;
}

std::string GetToolName(int command)
{
    if (command == kNudgeCommand)
        return "Nudge mode";
    const auto tool = static_cast<Tool>(command);
    if (IsToolIn(tool, Tool::CommonTime, Tool::Time6_8) || tool == Tool::CustomTime)
        return "Time Signature";
    if (IsToolIn(tool, Tool::Rehearsal0, Tool::Rehearsal9))
        return "Rehearsal mark";
    if (IsToolIn(tool, Tool::LongTremolo1, Tool::LongTremolo4))
        return "Tremolo";
    const char* name = Lookup(kNames, command);
    return name ? name : "";
}

std::string GetToolTip(int command)
{
    if (IsToolIn(static_cast<Tool>(command), Tool::Rehearsal0, Tool::Rehearsal9))
        return "Rehearsal";
    const char* tip = Lookup(kTips, command);
    return tip ? tip : GetToolName(command);
}

int GetToolPalette(Tool tool)
{
    const int command = static_cast<int>(tool);
    for (int index = 0; index < kPaletteCount; ++index) {
        for (const TPaletteButton& button : kPalettes[index].buttons) {
            if (button.face.command == command)
                return index;
            if (button.flyout && std::ranges::any_of(button.flyout->buttons, [&](const TButtonInfo& inFlyout) {
                    return inFlyout.command == command;
                }))
                return index;
        }
    }
    return -1;
}

TToolIcon GetToolIcon(int command)
{
    for (const TPaletteInfo& palette : kPalettes) {
        for (const TPaletteButton& button : palette.buttons) {
            if (button.face.command == command)
                return button.face.icon;
            if (button.flyout)
                for (const TButtonInfo& inFlyout : button.flyout->buttons)
                    if (inFlyout.command == command)
                        return inFlyout.icon;
        }
    }
    if (command == static_cast<int>(Tool::PercussionClef))
        return {Music, "\uE069"};
    return {};
}

} // namespace notavio
