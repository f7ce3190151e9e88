#include "exchange/musicxml/musicxml_names.h"

#include <cstdlib>
#include <span>

namespace notavio::musicxml {

namespace {

template <class T>
struct TName {
    T value;
    std::string_view name;
};

// Where a value has several names, the first is the one that is written.
constexpr TName<NoteValue> kNoteValues[] = {
    {NoteValue::DoubleWhole, "breve"},
    {NoteValue::Whole, "whole"},
    {NoteValue::Half, "half"},
    {NoteValue::Quarter, "quarter"},
    {NoteValue::Eighth, "eighth"},
    {NoteValue::Sixteenth, "16th"},
    {NoteValue::ThirtySecond, "32nd"},
    {NoteValue::SixtyFourth, "64th"},
    {NoteValue::HundredTwentyEighth, "128th"},
    {NoteValue::DoubleWhole, "long"},
    {NoteValue::HundredTwentyEighth, "256th"},
};

constexpr TName<Accidental> kAccidentals[] = {
    {Accidental::Natural, "natural"},          {Accidental::Flat, "flat"},
    {Accidental::DoubleFlat, "flat-flat"},     {Accidental::Sharp, "sharp"},
    {Accidental::DoubleSharp, "double-sharp"},
};

constexpr TName<DynamicsKind> kDynamics[] = {
    {DynamicsKind::PPPP, "pppp"},  {DynamicsKind::PPP, "ppp"},     {DynamicsKind::PP, "pp"},
    {DynamicsKind::P, "p"},        {DynamicsKind::MP, "mp"},       {DynamicsKind::MF, "mf"},
    {DynamicsKind::F, "f"},        {DynamicsKind::FF, "ff"},       {DynamicsKind::FFF, "fff"},
    {DynamicsKind::FFFF, "ffff"},  {DynamicsKind::FP, "fp"},       {DynamicsKind::SF, "sf"},
    {DynamicsKind::SFZ, "sfz"},    {DynamicsKind::PPPP, "ppppp"},  {DynamicsKind::PPPP, "pppppp"},
    {DynamicsKind::FFFF, "fffff"}, {DynamicsKind::FFFF, "ffffff"},
};

struct TClef {
    ClefKind kind;
    TClefName name;
};

constexpr TClef kClefs[] = {
    {ClefKind::Treble, {"G", 2}},
    {ClefKind::Bass, {"F", 4}},
    {ClefKind::MezzoSoprano, {"C", 2}},
    {ClefKind::Alto, {"C", 3}},
    {ClefKind::Tenor, {"C", 4}},
    {ClefKind::TrebleOctaveUp, {"G", 2, 1}},
    {ClefKind::TrebleOctaveDown, {"G", 2, -1}},
    {ClefKind::BassOctaveUp, {"F", 4, 1}},
    {ClefKind::BassOctaveDown, {"F", 4, -1}},
    {ClefKind::Percussion, {"percussion"}},
    {ClefKind::Tablature, {"TAB", 5}},
};

template <class T>
std::string_view NameIn(std::span<const TName<T>> table, T value)
{
    const auto found = std::ranges::find(table, value, &TName<T>::value);
    return found == table.end() ? std::string_view() : found->name;
}

template <class T>
std::optional<T> ValueIn(std::span<const TName<T>> table, std::string_view name)
{
    const auto found = std::ranges::find(table, name, &TName<T>::name);
    return found == table.end() ? std::nullopt : std::optional(found->value);
}

// How many steps higher a note stands under one clef than under another with the same sign.
long long StepsBetween(const TClefName& first, const TClefName& second)
{
    return 2 * (1LL * first.line - second.line) - 7 * (1LL * first.octaveChange - second.octaveChange);
}

} // namespace

std::string_view NameOf(NoteValue value)
{
    return NameIn<NoteValue>(kNoteValues, value);
}

std::string_view NameOf(Accidental sign)
{
    return NameIn<Accidental>(kAccidentals, sign);
}

std::string_view NameOf(DynamicsKind kind)
{
    return NameIn<DynamicsKind>(kDynamics, kind);
}

TClefName NameOf(ClefKind kind)
{
    const TClef* found = std::ranges::find(kClefs, kind, &TClef::kind);
    return (found == std::end(kClefs) ? kClefs : found)->name;
}

std::optional<NoteValue> FindNoteValue(std::string_view name)
{
    return ValueIn<NoteValue>(kNoteValues, name);
}

// A sudden accent is left out: as a dynamics mark it would set the loudness of everything after it.
std::optional<DynamicsKind> FindDynamics(std::string_view name)
{
    const std::optional<DynamicsKind> kind = ValueIn<DynamicsKind>(kDynamics, name);
    return kind == DynamicsKind::SF || kind == DynamicsKind::SFZ ? std::nullopt : kind;
}

ClefKind FindNearestClef(const TClefName& name)
{
    const TClef* nearest = nullptr;
    const auto distance = [&](const TClef& clef) { return std::abs(StepsBetween(clef.name, name)); };
    for (const TClef& clef : kClefs) {
        if (clef.name.sign == name.sign && (!nearest || distance(clef) < distance(*nearest)))
            nearest = &clef;
    }
    return nearest ? nearest->kind : ClefKind::Treble;
}

int GetDrumStaffBase(int visibleLineCount)
{
    switch (visibleLineCount) {
    case 5: return 30;
    case 4: return 29;
    case 2: return 24;
    default: return 26;
    }
}

int GetTablatureTransposition(int stringCount)
{
    constexpr int kGuitarStrings = 6;
    constexpr int kOctave = 12;
    return stringCount == kGuitarStrings ? kOctave : 0;
}

} // namespace notavio::musicxml
