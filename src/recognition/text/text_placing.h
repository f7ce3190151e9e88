// Turns the words read on a page into symbols of its score, once the notes are made: chord names over the staves,
// written directions, the syllables sung under the notes, and whatever is left as blocks of plain text.
#pragma once

#include "base/geometry.h"

#include <span>
#include <string_view>

namespace notavio {

class CScoreBuilder;
class CVerticalEventChunk;
struct TOcrWordLine;
struct TPageState;

// Reads the word lines from the top of the page down. Each word becomes at most one symbol.
void RecognizeChordSymbols(TPageState& page, CScoreBuilder& builder);

// The event whose notes stand over a word: one that spans its middle or the middle of its left half, or else the
// first whose middle lies within the word. The events run from left to right; their extents are pixels on the page.
CVerticalEventChunk* FindEventUnder(std::span<CVerticalEventChunk* const> events, const TRect& box);

bool HasLetter(std::string_view text);
bool HasLetterWord(const TOcrWordLine& line);

} // namespace notavio
