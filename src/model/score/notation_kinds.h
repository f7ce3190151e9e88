#pragma once

// The kinds of accidentals, clefs and barlines. The numbers are those stored in ENF files.

#include <cstdint>

namespace notavio {

enum class Accidental : std::uint8_t {
    None = 0,
    Natural = 8,
    Flat = 32,
    DoubleFlat = 48,
    Sharp = 128,
    DoubleSharp = 192,
};

// In semitones.
constexpr int AlterationOf(Accidental sign)
{
    switch (sign) {
    case Accidental::DoubleFlat: return -2;
    case Accidental::Flat: return -1;
    case Accidental::Sharp: return 1;
    case Accidental::DoubleSharp: return 2;
    default: return 0;
    }
}

// The sign that spells an alteration; None when there is no such sign.
constexpr Accidental AccidentalFor(int alteration)
{
    constexpr Accidental kSigns[] = {Accidental::DoubleFlat, Accidental::Flat, Accidental::Natural, Accidental::Sharp,
                                     Accidental::DoubleSharp};
    return alteration >= -2 && alteration <= 2 ? kSigns[alteration + 2] : Accidental::None;
}

// An accidental as it is written before a note.
struct TAccidental {
    static constexpr int kParenthesesBit = 4;

    Accidental sign = Accidental::None;
    bool inParentheses = false;

    constexpr int GetCode() const { return static_cast<int>(sign) | (inParentheses ? kParenthesesBit : 0); }

    // An unknown code gives no accidental.
    static constexpr TAccidental FromCode(int code)
    {
        const auto sign = static_cast<Accidental>(code & 0xFF & ~kParenthesesBit);
        if (AccidentalFor(AlterationOf(sign)) != sign)
            return {};
        return {sign, (code & kParenthesesBit) != 0};
    }

    bool operator==(const TAccidental&) const = default;
};

enum class ClefKind {
    Treble = 1,
    Bass,
    MezzoSoprano,
    Alto,
    Tenor,
    TrebleOctaveUp,
    TrebleOctaveDown,
    BassOctaveUp,
    BassOctaveDown,
    Percussion,
    Tablature,
};

enum class BarlineType {
    Single = 1,
    Double,
    Ending, // Thin and thick.
    LeftRepeat,
    RightRepeat,
    DoubleRepeat,
    LeftRepeatAfterDouble,
    LeftRepeatAfterEnding,
};

} // namespace notavio
