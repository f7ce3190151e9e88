// The wavy vertical line that asks for an arpeggio: a tall, narrow stroke whose edges both swing from side to side
// at a steady period. Page pixels.
#pragma once

#include "base/geometry.h"

#include <optional>
#include <span>

namespace notavio {

struct TPageState;

// The line's own box, when the window holds one that is at most half of `sizeLimit` high and whose period is at most
// one and a half times `periodLimit`.
std::optional<TRect> TestWavyLine(const TPageState& page, const TRect& window, int sizeLimit, int periodLimit);
// Of any size, with at least five waves or so.
bool IsWavyLine(const TPageState& page, const TRect& window);

// A width or edge for each row, where a negative value is a gap. The first makes gaps of values that are too large or
// out of line with their neighbours; the second fills all gaps with straight lines.
void DropOutlyingWidths(std::span<int> widths, int limit);
void FillProfileGaps(std::span<int> values);

} // namespace notavio
