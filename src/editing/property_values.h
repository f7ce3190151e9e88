// How the property dialogs show the values of symbols, and how they read them back. Nothing here opens a window.

#pragma once

#include "model/score/durations.h"
#include "model/symbols/key_signature_chunk.h"
#include "model/symbols/spanners/tuplet_chunk.h"
#include "model/symbols/time_signature_chunk.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace notavio {

// An arpeggio's spread as one of five slider positions, from not played to over the whole duration.
int ArpeggioSliderOfStyle(int style);
int ArpeggioStyleOfSlider(int position);

// Key signatures as the fifteen items from "7b" through "-" to "7#".
constexpr int kNoAccidentalsIndex = 7;
int KeyIndexOf(const TKeySignature& key);
TKeySignature KeyOfIndex(int index, bool showChangeAtLineEnd);

// "C", "C|" or "6/8". The text is read as the user types it: nothing when it is no time signature.
std::string FormatTimeSignature(const TTimeSignature& time);
std::optional<TTimeSignature> ParseTimeSignature(std::string_view text, bool showChangeAtLineEnd);

// The notes that a trill of that level plays on a whole, half, quarter, eighth and 16th note.
std::array<int, 5> TrillExampleCounts(int level);
constexpr int kTrillLevelMask = 63;

// Division and value below 2 count as 1; a hidden value leaves the division alone in the text.
TTupletLabel MakeTupletLabel(int division, int value, bool hideValue);

// Tempos that the dialogs offer.
constexpr int kMinTempo = 30;
constexpr int kMaxTempo = 200;
// The beats per minute of another beat unit at the same speed, rounded.
int RescaleTempo(int beatsPerMinute, NoteValue oldUnit, int oldDots, NoteValue newUnit, int newDots);

} // namespace notavio
