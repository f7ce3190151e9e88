// The three horizontal zones in which the symbols of a staff are sought: above it, on it and below it. They overlap,
// and each stops short of the neighbouring staff. Page pixels.
#pragma once

#include "base/geometry.h"

#include <optional>
#include <vector>

namespace notavio {

struct TPageState;
struct TStaffLines;

// Null where there is none. Ossias, and the other half of two systems that stand side by side, are passed over.
struct TStaffNeighbours {
    const TStaffLines* above = nullptr;
    const TStaffLines* below = nullptr;
};

TStaffNeighbours FindStaffNeighbours(const TPageState& page, int staffIndex);

struct TStaffZones {
    TRect above;
    TRect staff;
    TRect below;
};

// Over the whole length of the staff.
TStaffZones GetStaffZones(const TPageState& page, int staffIndex);

// For the measure that the barline record of the same index opens, from behind its clef and signatures to the next
// barline or the end of the staff. Nothing when no room is left for music, as behind the closing barline.
std::optional<TStaffZones> GetMeasureZones(const TPageState& page, int staffIndex, int measure);

// Those of all measures of the staff, from left to right.
std::vector<TStaffZones> ListMeasureZones(const TPageState& page, int staffIndex);

} // namespace notavio
