// The words that MusicXML has for things in a score, for reading and for writing.

#pragma once

#include "model/score/durations.h"
#include "model/score/notation_kinds.h"
#include "model/symbols/dyna_symbol_chunk.h"

#include <optional>
#include <string_view>

namespace notavio::musicxml {

constexpr std::string_view kStepLetters = "CDEFGAB";

// MusicXML has middle C in octave 4, one below the score's count.
constexpr int kOctaveOffset = 1;

// A clef as its sign, the line that the sign stands on (from 1; 0 for none) and the octaves it transposes by.
struct TClefName {
    std::string_view sign;
    int line = 0;
    int octaveChange = 0;
};

std::string_view NameOf(NoteValue value);
std::string_view NameOf(Accidental sign);
std::string_view NameOf(DynamicsKind kind); // Empty for a kind without a word.
TClefName NameOf(ClefKind kind);

// Values and dynamics beyond the score's range give its longest, shortest, softest or loudest.
std::optional<NoteValue> FindNoteValue(std::string_view name);
std::optional<DynamicsKind> FindDynamics(std::string_view name);
ClefKind FindNearestClef(const TClefName& name);

// Notes on a drum staff are named as if it had a treble clef and its lowest visible line were the bottom line.
// This is the name, as 7 times the octave plus the letter, of staff step 0.
int GetDrumStaffBase(int visibleLineCount);

// How many semitones the keys of a tablature with that many strings lie above the pitches in a file. A guitar is
// kept as it is written, an octave above its sound.
int GetTablatureTransposition(int stringCount);

} // namespace notavio::musicxml
