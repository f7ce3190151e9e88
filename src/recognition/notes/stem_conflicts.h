// Settles what two neighbouring stems both claim, and parts one stroke that is the stems of two voices.
#pragma once

#include "recognition/notes/loc_stem.h"

#include <optional>
#include <span>

namespace notavio {

// Which of two stems has turned out to be none.
enum class Loser { Neither, First, Second };

bool IsDoubleStem(const CLocStem& stem, const TStaveParams& params);
// Leaves the upper voice in the stem and returns the lower one.
CLocStem SplitDoubleStem(CLocStem& stem, const TStaveParams& params);

// The upright of an accidental, or the edge of a flag, that was taken for a stem.
Loser ResolveAccidentalStem(CLocStem& first, CLocStem& second, const TStaveParams& params);
Loser ResolveFlagOverlap(CLocStem& first, CLocStem& second, const TStaveParams& params);
// Heads that were found from both stems.
Loser ResolveOverlap(CLocStem& first, CLocStem& second, const TStaveParams& params);
// A ledger line of one stem is no tenuto mark of the other.
void RemoveTenutosOnLedgers(CLocStem& first, CLocStem& second, const TStaveParams& params);

// Removes the heads that stand on a side of the stem where no chord has them; with `only`, just those that are listed
// there. True when one was removed.
bool CleanChordSides(CLocStem& stem, std::optional<std::span<const TLocNote>> only = std::nullopt);

} // namespace notavio
