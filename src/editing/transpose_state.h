// The arithmetic of transposing: how far the notes move in letters and in semitones, and how a note on one line of
// the source is written on the target, with the accidentals that are in force on either side.
//
// A diatonic index counts letters from the C of MIDI key 0: index div 7 is the octave, index mod 7 the letter (C = 0
// to B = 6). Staff steps count from the bottom line of a five-line staff, upwards.

#pragma once

#include "model/score/notation_kinds.h"

#include <array>
#include <cstdint>

namespace notavio {

// The numbers are stored in the settings.
enum class TransposeType { Clef = 0, Key = 1, HalfSteps = 2 };
enum class TransposeDirection { Down = -1, Stay = 0, Up = 1, Closest = 2 };
enum class SpellingStrategy { KeepLineSpace = 0, LinkAccidentalsToKey = 1 };

constexpr int kDiatonicIndexCount = 80;
constexpr int kMaxKeyFifths = 7;

// The letters between a staff position under this clef and the same position under the treble clef.
int ClefOffset(ClefKind clef);
// The key brought down from above seven sharps into -7..7; keys below seven flats stay as they are.
int NormalizeKey(int fifths);
// Into -7..7 by steps of 12.
int WrapKey(int fifths);

struct TMappedPitch {
    int step = 0;                             // On the target staff.
    Accidental accidental = Accidental::None; // None when the accidental in force already gives the pitch.
};

class TransposeState {
public:
    ClefKind clef = ClefKind::Treble;
    int key = 0; // Normalised; decides on sharps or flats for chord roots.
    int semitones = 0;
    int steps = 0;
    int oldKey = 0;
    int newKey = 0;
    TransposeType type = TransposeType::Key;
    std::array<std::int8_t, kDiatonicIndexCount> alterations{};
    // A position fell outside the indexes that the tables hold.
    bool failed = false;

    // Called on the target. Sets and returns the semitone shift, and the shift in letters.
    int ComputeInterval(TransposeState& source, TransposeDirection direction, int amount);
    // The alterations of that key signature, on every index.
    void FillAlterations(int fifths);

    int IndexOfStep(int step) const { return step + 37 + ClefOffset(clef); }
    int StepOfIndex(int index) const { return index - 37 - ClefOffset(clef); }
    // The semitone value of an index with the alteration in force, or without any. The index must be in range.
    int ValueAt(int index) const;
    static int PlainValueAt(int index);

    // Called on the target. A note at the source step with its accidental code (0 for none): where it goes, and what
    // to write. An explicit accidental stays in force in the source, and what is written stays in force here. False,
    // with failed set, when an index falls outside the tables.
    bool MapPitch(int sourceStep, int accidentalCode, TransposeState& source, SpellingStrategy strategy,
                  TMappedPitch& result);
    // For what moves with the notes but writes no accidental: neither state learns anything from it.
    bool MapPosition(int sourceStep, const TransposeState& source, int& targetStep);

private:
    bool Spell(int candidate, int target, int difference, SpellingStrategy strategy, TMappedPitch& result);
    bool Contains(int index) const { return index >= 0 && index < kDiatonicIndexCount; }
    void Store(int index, int alteration) { alterations[static_cast<std::size_t>(index)] = std::int8_t(alteration); }
};

} // namespace notavio
