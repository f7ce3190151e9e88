#include "model/symbols/notes/pitch_spelling.h"

#include "model/symbols/clef_chunk.h"
#include "model/symbols/key_signature_chunk.h"

#include <string_view>

namespace notavio {

namespace {

constexpr int kSemitonesPerOctave = 12;
constexpr int kSemitoneOfLetter[] = {0, 2, 4, 5, 7, 9, 11};
constexpr std::string_view kLetters = "CDEFGAB";

// The letter that each semitone is written on, in the keys from seven flats to seven sharps.
constexpr std::string_view kSpellings[kSemitonesPerOctave] = {
    "DCCCCCCCCCCBCBB", // C
    "DDDDDDCDCCCCCCC", // C#
    "EDEDDDDDDDDDDCD", // D
    "EEEEEEEEDEDDDDD", // D#
    "FFFEFEEEEEEEEEE", // E
    "FFFFFFFFFFEFEEE", // F
    "GGGGGFGFFFFFFFF", // F#
    "GAGGGGGGGGGGFGF", // G
    "AAAAAAAGAGGGGGG", // G#
    "BBABAAAAAAAAAAG", // A
    "BBBBBBBBBABAAAA", // A#
    "CCCCBCBBBBBBBBB", // B
};

int Modulo(int value, int divisor)
{
    return (value % divisor + divisor) % divisor;
}

} // namespace

int TWrittenPitch::GetLetter() const
{
    return Modulo(pitchStep, kLettersPerOctave);
}

int TWrittenPitch::GetOctave() const
{
    return (pitchStep - GetLetter()) / kLettersPerOctave;
}

int TWrittenPitch::GetKey() const
{
    return GetOctave() * kSemitonesPerOctave + kSemitoneOfLetter[GetLetter()] + alteration;
}

TWrittenPitch SpellMidiKey(int key, int fifths)
{
    const int column =
        std::clamp(fifths, -TKeySignature::kMaxCount, TKeySignature::kMaxCount) + TKeySignature::kMaxCount;
    const int letter = static_cast<int>(kLetters.find(kSpellings[Modulo(key, kSemitonesPerOctave)][column]));
    // B sharp belongs to the octave below the key it sounds, and C flat to the one above.
    constexpr int kTritone = kSemitonesPerOctave / 2;
    const int alteration = Modulo(key - kSemitoneOfLetter[letter] + kTritone, kSemitonesPerOctave) - kTritone;
    const int octave = (key - alteration - kSemitoneOfLetter[letter]) / kSemitonesPerOctave;
    return {octave * kLettersPerOctave + letter, alteration};
}

CAccidentalState::CAccidentalState(const TKeySignature& key)
{
    for (int letter = 0; letter < kLettersPerOctave; ++letter) {
        const int alteration = key.GetAlteration(letter);
        for (int pitchStep = letter; pitchStep < kStepCount; pitchStep += kLettersPerOctave)
            Set(pitchStep, alteration);
    }
}

} // namespace notavio
