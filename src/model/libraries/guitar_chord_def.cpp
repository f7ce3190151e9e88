#include "model/libraries/guitar_chord_def.h"

#include "base/bytes.h"
#include "base/text.h"

#include <algorithm>
#include <span>
#include <tuple>

namespace notavio {
namespace {

constexpr unsigned kLetterMask = 0x3F;
constexpr unsigned kSharpBit = 0x40;
constexpr unsigned kFlatBit = 0x80;

constexpr unsigned kNibble = 0x0F;
constexpr unsigned kMarkMask = 0x30;
constexpr unsigned kSpareBit = 0x40;
constexpr unsigned kBarreBit = 0x80;
constexpr unsigned kPrimaryBit = 0x80;

constexpr std::size_t kRootOffset = 0;
constexpr std::size_t kBassOffset = 1;
constexpr std::size_t kTonalityOffset = 2;
constexpr std::size_t kExtensionOffset = kTonalityOffset + CGuitarChordDef::kTonalityFieldSize;
constexpr std::size_t kAugmentationOffset = kExtensionOffset + CGuitarChordDef::kExtensionFieldSize;
constexpr std::size_t kGridOffset = kAugmentationOffset + CGuitarChordDef::kAugmentationFieldSize;
constexpr std::size_t kPositionOffset = kGridOffset + 1;

constexpr std::array<int, 8> kSemitonesOfLetter = {0, 0, 2, 4, 5, 7, 9, 11};

// Never ends in the middle of a character.
std::string FitToField(std::string_view text, std::size_t fieldSize)
{
    std::size_t length = std::min(text.size(), fieldSize - 1);
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return std::string(text.substr(0, length));
}

void PackText(std::span<std::uint8_t> field, const std::string& text)
{
    std::ranges::copy(FitToField(text, field.size()), field.begin());
}

std::string UnpackText(std::span<const std::uint8_t> field)
{
    const auto text = field.first(field.size() - 1);
    return DecodeStoredText(AsText({text.begin(), std::ranges::find(text, 0)}));
}

int LimitTo(int value, int last)
{
    return std::max(0, std::min(value, last));
}

// How many rows the marks can move up until the highest of them is in the first fret.
int GetEmptyRowsOnTop(const CGuitarChordDef& chord)
{
    int highest = 0;
    for (int i = 0; i < chord.stringCount; ++i) {
        const int row = chord.strings[i].row;
        if (row > 0 && (highest == 0 || row < highest))
            highest = row;
    }
    return std::max(0, highest - 1);
}

} // namespace

TChordNote TChordNote::FromByte(std::uint8_t stored)
{
    return {static_cast<std::uint8_t>(stored & kLetterMask), (stored & kSharpBit) != 0, (stored & kFlatBit) != 0};
}

TChordNote TChordNote::FromPitchClass(int semitones, bool useFlats)
{
    const int pitchClass = (semitones % 12 + 12) % 12;
    std::uint8_t letter = B;
    while (kSemitonesOfLetter[letter] > pitchClass)
        --letter;
    if (kSemitonesOfLetter[letter] == pitchClass)
        return {letter, false, false};
    return useFlats ? TChordNote{static_cast<std::uint8_t>(letter + 1), false, true} : TChordNote{letter, true, false};
}

std::uint8_t TChordNote::ToByte() const
{
    return static_cast<std::uint8_t>((letter & kLetterMask) | (sharp ? kSharpBit : 0) | (flat ? kFlatBit : 0));
}

int TChordNote::GetPitchClass() const
{
    return ((letter <= B ? kSemitonesOfLetter[letter] : 0) + sharp - flat + 12) % 12;
}

std::string TChordNote::Format() const
{
    std::string text;
    if (letter >= C && letter <= B)
        text += "CDEFGAB"[letter - C];
    if (sharp)
        text += '#';
    if (flat)
        text += 'b';
    return text;
}

TChordString TChordString::FromWord(std::uint16_t stored)
{
    return {.row = static_cast<int>(stored & kNibble),
            .mark = static_cast<StringMark>(stored & kMarkMask),
            .spareBit = (stored & kSpareBit) != 0,
            .startsBarre = (stored & kBarreBit) != 0,
            .barreRow = static_cast<int>(stored >> 8 & kNibble),
            .barreLastString = stored >> 12};
}

std::uint16_t TChordString::ToWord() const
{
    return static_cast<std::uint16_t>((row & kNibble) | static_cast<unsigned>(mark) | (spareBit ? kSpareBit : 0) |
                                      (startsBarre ? kBarreBit : 0) | (barreRow & kNibble) << 8 |
                                      (barreLastString & kNibble) << 12);
}

std::string CGuitarChordDef::NormalizeKind(std::string_view text, bool longForm)
{
    if (text == "maj" || text == "ma" || text == "M")
        return longForm ? "maj" : "M";
    if (text == "min" || text == "mi" || text == "m")
        return longForm ? "min" : "m";
    return std::string(text);
}

bool CGuitarChordDef::SetChord(TChordNote newRoot, TChordNote newBass, const char* newTonality,
                               const char* newExtension, const char* newAugmentation)
{
    const CGuitarChordDef before = *this;
    root = newRoot;
    bass = newBass;
    if (newTonality)
        tonality = FitToField(NormalizeKind(newTonality, true), kTonalityFieldSize);
    if (newExtension)
        extension = FitToField(newExtension, kExtensionFieldSize);
    if (newAugmentation)
        augmentation = FitToField(newAugmentation, kAugmentationFieldSize);
    return *this != before;
}

bool CGuitarChordDef::ResetName()
{
    return SetChord({TChordNote::C}, {}, nullptr, nullptr, nullptr);
}

std::string CGuitarChordDef::FormatName(bool longTonality) const
{
    std::string name = root.Format() + NormalizeKind(tonality, longTonality) + extension + augmentation;
    if (bass.IsSet())
        name += "/" + bass.Format();
    return name;
}

void CGuitarChordDef::ClearFingering()
{
    stringCount = 0;
    rowCount = 0;
    baseFret = 0;
    isPrimary = false;
    strings = {};
}

void CGuitarChordDef::ResetFingering()
{
    CopyFingeringFrom(CGuitarChordDef{});
}

void CGuitarChordDef::CopyFingeringFrom(const CGuitarChordDef& other)
{
    stringCount = other.stringCount;
    rowCount = other.rowCount;
    baseFret = other.baseFret;
    isPrimary = other.isPrimary;
    strings = other.strings;
}

void CGuitarChordDef::SetStringMark(int string, int row, StringMark mark)
{
    TChordString& target = strings[LimitTo(string, stringCount - 1)];
    target.row = LimitTo(row, rowCount - 1);
    target.mark = mark;
    target.spareBit = false;
}

void CGuitarChordDef::SetBarreStart(int string, int row)
{
    TChordString& target = strings[LimitTo(string, stringCount - 2)];
    target.startsBarre = true;
    target.barreRow = LimitTo(row, rowCount - 1);
    target.barreLastString = 0;
}

void CGuitarChordDef::SetBarre(int firstString, int lastString)
{
    const int first = LimitTo(firstString, stringCount - 2);
    const int last = LimitTo(lastString, stringCount - 1);
    strings[first].barreLastString = last > first ? last : 0;
}

void CGuitarChordDef::ClearString(int string)
{
    strings[LimitTo(string, stringCount - 1)] = {};
}

void CGuitarChordDef::DropOpenBarres()
{
    for (TChordString& string : strings) {
        if (string.startsBarre && string.barreLastString == 0) {
            string.startsBarre = false;
            string.barreRow = 0;
        }
    }
}

bool CGuitarChordDef::IsSameFingering(const CGuitarChordDef& other) const
{
    const int ownShift = GetEmptyRowsOnTop(*this);
    const int otherShift = GetEmptyRowsOnTop(other);
    if (stringCount != other.stringCount || other.baseFret + otherShift < ownShift)
        return false;
    for (int i = 0; i < stringCount; ++i) {
        if (std::max(0, strings[i].row - ownShift) != std::max(0, other.strings[i].row - otherShift))
            return false;
    }
    return true;
}

int CGuitarChordDef::GetLowestFret() const
{
    return std::max(1, baseFret) + GetEmptyRowsOnTop(*this);
}

CGuitarChordDef::THead CGuitarChordDef::PackHead() const
{
    THead head{};
    const std::span<std::uint8_t> bytes(head);
    head[kRootOffset] = root.ToByte();
    head[kBassOffset] = bass.ToByte();
    PackText(bytes.subspan(kTonalityOffset, kTonalityFieldSize), tonality);
    PackText(bytes.subspan(kExtensionOffset, kExtensionFieldSize), extension);
    PackText(bytes.subspan(kAugmentationOffset, kAugmentationFieldSize), augmentation);
    head[kGridOffset] = static_cast<std::uint8_t>((stringCount & kNibble) << 4 | (rowCount & kNibble));
    head[kPositionOffset] = static_cast<std::uint8_t>((baseFret & kNibble) | (isPrimary ? kPrimaryBit : 0));
    return head;
}

void CGuitarChordDef::ReadHead(CByteReader& reader)
{
    THead head{};
    std::ranges::copy(reader.ReadBytes(head.size()), head.begin());
    const std::span<const std::uint8_t> bytes(head);
    root = TChordNote::FromByte(head[kRootOffset]);
    bass = TChordNote::FromByte(head[kBassOffset]);
    tonality = UnpackText(bytes.subspan(kTonalityOffset, kTonalityFieldSize));
    extension = UnpackText(bytes.subspan(kExtensionOffset, kExtensionFieldSize));
    augmentation = UnpackText(bytes.subspan(kAugmentationOffset, kAugmentationFieldSize));
    stringCount = head[kGridOffset] >> 4;
    rowCount = head[kGridOffset] & kNibble;
    baseFret = head[kPositionOffset] & kNibble;
    isPrimary = (head[kPositionOffset] & kPrimaryBit) != 0;
}

std::weak_ordering CompareChordLabels(const CGuitarChordDef& a, const CGuitarChordDef& b)
{
    // The accidentals are the top bits of a note's byte, so naturals come first, then sharps, then flats.
    if (a.root != b.root)
        return a.root.ToByte() <=> b.root.ToByte();
    const auto rest = [](const CGuitarChordDef& chord) {
        return std::tuple(CGuitarChordDef::NormalizeKind(chord.tonality, true), chord.extension,
                          ToLowerAscii(chord.augmentation), chord.bass.ToByte());
    };
    return rest(a) <=> rest(b);
}

std::weak_ordering CompareChordDiagrams(const CGuitarChordDef& a, const CGuitarChordDef& b)
{
    std::weak_ordering order =
        std::tie(a.baseFret, a.stringCount, a.rowCount) <=> std::tie(b.baseFret, b.stringCount, b.rowCount);
    for (int i = 0; order == 0 && i < a.stringCount; ++i)
        order = a.strings[i].ToWord() <=> b.strings[i].ToWord();
    return order;
}

std::weak_ordering CompareChordsForSort(const CGuitarChordDef& a, const CGuitarChordDef& b)
{
    if (const std::weak_ordering order = CompareChordLabels(a, b); order != 0)
        return order;
    if (a.isPrimary != b.isPrimary)
        return b.isPrimary <=> a.isPrimary;
    return CompareChordDiagrams(a, b);
}

} // namespace notavio
