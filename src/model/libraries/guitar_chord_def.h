#pragma once

// A guitar chord: its name (root, tonality, extension, alteration, bass note) and its fret diagram. Chord symbols
// in the score and the entries of the chord library hold the same record.
//
// Strings count from the lowest, drawn on the left. Rows count down from the nut: row 0 is the open string, row n
// the nth fret of the diagram, so a diagram that shows four frets has five rows.

#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace notavio {

class CByteReader;

struct TChordNote {
    enum Letter : std::uint8_t { None, C, D, E, F, G, A, B };

    std::uint8_t letter = None;
    bool sharp = false;
    bool flat = false;

    static TChordNote FromByte(std::uint8_t stored);
    // The note so many semitones above C, spelt with a sharp or a flat where it needs one.
    static TChordNote FromPitchClass(int semitones, bool useFlats);
    std::uint8_t ToByte() const;
    bool IsSet() const { return ToByte() != 0; }
    int GetPitchClass() const;
    std::string Format() const;

    bool operator==(const TChordNote&) const = default;
};

enum class StringMark : std::uint8_t { None = 0, Played = 0x10, Muted = 0x20 };

struct TChordString {
    int row = 0;
    StringMark mark = StringMark::None;
    bool spareBit = false; // Has no meaning, but files keep it.
    bool startsBarre = false;
    int barreRow = 0;
    int barreLastString = 0;

    static TChordString FromWord(std::uint16_t stored);
    std::uint16_t ToWord() const;

    bool operator==(const TChordString&) const = default;
};

class CGuitarChordDef {
public:
    static constexpr int kMaxStrings = 16;
    static constexpr int kDefaultStringCount = 6;
    static constexpr int kDefaultRowCount = 5;
    static constexpr std::size_t kTonalityFieldSize = 4; // Sizes in files, with the closing zero.
    static constexpr std::size_t kExtensionFieldSize = 6;
    static constexpr std::size_t kAugmentationFieldSize = 10;
    // The name, the grid and the position, which come before the strings in files.
    static constexpr std::size_t kHeadSize = 24;
    using THead = std::array<std::uint8_t, kHeadSize>;

    TChordNote root;
    TChordNote bass;
    std::string tonality;                  // "maj", "min", "dim", "aug" or empty
    std::string extension;                 // "6", "7", "9" ...
    std::string augmentation;              // "(b5)", "sus" ...
    int stringCount = kDefaultStringCount; // 0 when the chord has no diagram
    int rowCount = kDefaultRowCount;
    int baseFret = 1;       // The fret that row 1 stands for.
    bool isPrimary = false; // The library's preferred fingering for this name.
    std::array<TChordString, kMaxStrings> strings{};

    // Spells major and minor as "maj" and "min", or as "M" and "m". Other texts stay as they are.
    static std::string NormalizeKind(std::string_view text, bool longForm);

    // Returns whether anything changed. A null text leaves its field alone.
    bool SetChord(TChordNote newRoot, TChordNote newBass, const char* newTonality, const char* newExtension,
                  const char* newAugmentation);
    bool ResetName();
    std::string FormatName(bool longTonality) const;

    void ClearFingering();
    void ResetFingering();
    void CopyFingeringFrom(const CGuitarChordDef& other);
    void SetStringMark(int string, int row, StringMark mark);
    void SetBarreStart(int string, int row);
    void SetBarre(int firstString, int lastString);
    void ClearString(int string);
    void DropOpenBarres();
    // Whether the other chord is this hand shape, here or higher up the neck.
    bool IsSameFingering(const CGuitarChordDef& other) const;
    // The fret of the neck, from 1, nearest to the nut on which a string is stopped.
    int GetLowestFret() const;

    THead PackHead() const;
    void ReadHead(CByteReader& reader);

    bool operator==(const CGuitarChordDef&) const = default;
};

std::weak_ordering CompareChordLabels(const CGuitarChordDef& a, const CGuitarChordDef& b);
std::weak_ordering CompareChordDiagrams(const CGuitarChordDef& a, const CGuitarChordDef& b);
// By label, the primary fingering of a label first, then by diagram.
std::weak_ordering CompareChordsForSort(const CGuitarChordDef& a, const CGuitarChordDef& b);

} // namespace notavio
