#include "editing/transpose_state.h"

#include <cstdlib>

namespace notavio {
namespace {

constexpr int kSemitonesPerOctave = 12;
constexpr int kLetters = 7;
constexpr int kScale[kLetters] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kKeyCycle = 12; // Keys twelve fifths apart sound alike.

// The letters that a key signature alters, in the order in which it adds them.
constexpr int kSharpOrder[kLetters] = {3, 0, 4, 1, 5, 2, 6}; // F C G D A E B
constexpr int kFlatOrder[kLetters] = {6, 2, 5, 1, 4, 0, 3};  // B E A D G C F

constexpr int kHalfStepLetters[] = {0, 0, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7};

enum Letter { C, D, E, F, G, A, B };

int TonicSemitone(int fifths)
{
    return fifths >= 0 ? 7 * fifths % kSemitonesPerOctave : -(7 * -fifths % kSemitonesPerOctave);
}

int TonicLetter(int fifths)
{
    return fifths >= 0 ? 4 * fifths % kLetters : -(4 * -fifths % kLetters);
}

// Any sign counts with its own alteration, also in parentheses; a code that is no sign counts as a natural.
int AlterationOfCode(int code)
{
    return AlterationOf(TAccidental::FromCode(code).sign);
}

} // namespace

int ClefOffset(ClefKind clef)
{
    switch (clef) {
    case ClefKind::Bass: return -12;
    case ClefKind::MezzoSoprano: return -4;
    case ClefKind::Alto: return -6;
    case ClefKind::Tenor: return -8;
    case ClefKind::TrebleOctaveUp: return 7;
    case ClefKind::TrebleOctaveDown: return -7;
    case ClefKind::BassOctaveUp: return -5;
    case ClefKind::BassOctaveDown: return -19;
    default: return 0;
    }
}

int NormalizeKey(int fifths)
{
    return fifths <= kMaxKeyFifths ? fifths : (fifths + 7) % kKeyCycle - 7;
}

int WrapKey(int fifths)
{
    while (fifths > kMaxKeyFifths)
        fifths -= kKeyCycle;
    while (fifths < -kMaxKeyFifths)
        fifths += kKeyCycle;
    return fifths;
}

int TransposeState::ComputeInterval(TransposeState& source, TransposeDirection direction, int amount)
{
    const int wrapped = WrapKey(newKey);
    source.newKey += wrapped - newKey;
    newKey = wrapped;

    if (direction != TransposeDirection::Stay && oldKey != newKey) {
        steps = (TonicLetter(newKey) - TonicLetter(oldKey) + 8 * kLetters) % kLetters;
        semitones = (TonicSemitone(newKey) - TonicSemitone(oldKey) + 8 * kSemitonesPerOctave) % kSemitonesPerOctave;
        if (steps == 0 && semitones >= 10)
            semitones -= kSemitonesPerOctave;
        if (steps >= 6 && semitones <= 2)
            semitones += kSemitonesPerOctave;
        if (direction == TransposeDirection::Down) {
            semitones -= kSemitonesPerOctave;
            steps -= kLetters;
        } else if (direction == TransposeDirection::Closest) {
            if (steps > 3) {
                semitones -= kSemitonesPerOctave;
                steps -= kLetters;
            } else if (semitones > 6) {
                semitones -= kSemitonesPerOctave;
            }
        } else if (direction == TransposeDirection::Up && steps == 0) {
            semitones += kSemitonesPerOctave;
            steps = kLetters;
        }
        return semitones;
    }

    switch (type) {
    case TransposeType::HalfSteps: {
        const int size = std::min(std::abs(amount), kSemitonesPerOctave);
        semitones = amount;
        steps = amount < 0 ? -kHalfStepLetters[size] : kHalfStepLetters[size];
        break;
    }
    case TransposeType::Clef:
        // The notes keep their sound and move by whole octaves only.
        steps = ClefOffset(source.clef) - ClefOffset(clef) + kLetters * amount;
        semitones = kSemitonesPerOctave * amount;
        break;
    case TransposeType::Key:
        semitones = direction == TransposeDirection::Down ? -kSemitonesPerOctave
                    : direction == TransposeDirection::Up ? kSemitonesPerOctave
                                                          : 0;
        steps = semitones == 0 ? 0 : semitones > 0 ? kLetters : -kLetters;
        break;
    }
    return semitones;
}

void TransposeState::FillAlterations(int fifths)
{
    std::array<int, kLetters> ofLetter{};
    const int count = std::min(std::abs(fifths), kMaxKeyFifths);
    for (int i = 0; i < count; ++i)
        ofLetter[static_cast<std::size_t>(fifths > 0 ? kSharpOrder[i] : kFlatOrder[i])] = fifths > 0 ? 1 : -1;
    for (int index = 0; index < kDiatonicIndexCount; ++index)
        Store(index, ofLetter[static_cast<std::size_t>(index % kLetters)]);
}

int TransposeState::PlainValueAt(int index)
{
    return kSemitonesPerOctave * (index / kLetters) + kScale[index % kLetters];
}

int TransposeState::ValueAt(int index) const
{
    return PlainValueAt(index) + alterations[static_cast<std::size_t>(index)];
}

bool TransposeState::MapPitch(int sourceStep, int accidentalCode, TransposeState& source, SpellingStrategy strategy,
                              TMappedPitch& result)
{
    const int sourceIndex = source.IndexOfStep(sourceStep);
    if (!Contains(sourceIndex)) {
        failed = true;
        return false;
    }
    if (accidentalCode >= TAccidental::kParenthesesBit)
        source.Store(sourceIndex, AlterationOfCode(accidentalCode));
    const int target = source.ValueAt(sourceIndex) + semitones;

    constexpr int kMaxCandidates = 12;
    int candidate = sourceStep + steps;
    for (int tries = 0; tries < kMaxCandidates; ++tries) {
        const int index = IndexOfStep(candidate);
        if (!Contains(index)) {
            failed = true;
            return false;
        }
        if (ValueAt(index) == target) {
            result = {candidate, Accidental::None};
            return true;
        }
        const int difference = target - PlainValueAt(index);
        if (std::abs(difference) <= 2)
            return Spell(candidate, target, difference, strategy, result);
        if (tries + 1 < kMaxCandidates)
            candidate += difference > 0 ? 1 : -1;
    }
    // No line comes within a double accidental: the last one stands with what is in force on it.
    result = {candidate, Accidental::None};
    return true;
}

bool TransposeState::Spell(int candidate, int target, int difference, SpellingStrategy strategy, TMappedPitch& result)
{
    const int index = IndexOfStep(candidate);
    const auto keepFirst = [&] {
        Store(index, difference);
        result = {candidate, AccidentalFor(difference)};
        return true;
    };
    if (difference == 0 || strategy == SpellingStrategy::KeepLineSpace)
        return keepFirst();

    const int letter = index % kLetters;
    const bool onEOrB = letter == E || letter == B;
    const bool onCOrF = letter == C || letter == F;
    int moved = candidate;
    if (difference == 2 || (difference == 1 && (newKey < 0 || onEOrB)))
        moved = candidate + 1;
    else if (difference == -2 || (difference == -1 && (newKey > 0 || onCOrF)))
        moved = candidate - 1;
    const int movedIndex = IndexOfStep(moved);
    if (moved == candidate || !Contains(movedIndex))
        return keepFirst();

    if (ValueAt(movedIndex) == target) {
        result = {moved, Accidental::None};
        return true;
    }
    const int movedDifference = target - PlainValueAt(movedIndex);
    const bool mustMove = (difference == -1 && onCOrF) || (difference == 1 && onEOrB);
    const bool accept = movedDifference == 0 || (movedDifference == 1 && newKey >= 0) ||
                        (movedDifference == -1 && newKey <= 0) || mustMove;
    if (!accept || std::abs(movedDifference) > 2)
        return keepFirst();
    Store(movedIndex, movedDifference);
    result = {moved, AccidentalFor(movedDifference)};
    return true;
}

bool TransposeState::MapPosition(int sourceStep, const TransposeState& source, int& targetStep)
{
    TransposeState target = *this;
    TransposeState sourceCopy = source;
    TMappedPitch mapped;
    if (!target.MapPitch(sourceStep, 0, sourceCopy, SpellingStrategy::KeepLineSpace, mapped)) {
        failed = true;
        return false;
    }
    targetStep = mapped.step;
    return true;
}

} // namespace notavio
