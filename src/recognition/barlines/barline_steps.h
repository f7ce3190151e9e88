// The steps of FindBarlines, in the order in which they run.
#pragma once

#include "recognition/page/page_state.h"

namespace notavio {

// The columns that the staff may occupy, with room for what stands at its ends, and the rows of its lines.
TRect StaffBand(const TPageState& page, const TStaffLines& staff);

// Strokes that begin less than this many short units apart belong to one barline.
constexpr int kStrokePairUnits = 8;
// Whether two strokes are close enough to mean more than a single barline; two thin ones have to be closer.
bool IsStrokePair(const TPageState& page, const TBarlineRec& first, const TBarlineRec& second);

// The pieces of barline in the gap above each staff.
void FindSpaceBarlines(TPageState& page);
// Finds the barlines of a system from the pieces in its gaps, and marks the staves for which that was enough.
void ConfirmSystemBarlines(TPageState& page, TStaffRange system);
// The strokes of one staff that pass as barlines by themselves.
void FindStaffBarlines(TPageState& page, int staffIndex);
// Drops the strokes that too few staves have, and fills in those that only a few lack.
void AlignSystemBarlines(TPageState& page, TStaffRange system);
// Makes each barline thin or thick, by the widths that occur in the system.
void ClassifyBarlineWidths(TPageState& page, TStaffRange system);
// Looks for repeat dots beside pairs of strokes.
void FindDoubleBarlines(TPageState& page, int staffIndex);
void FindStaffBrackets(TPageState& page);
// Joins neighbouring strokes into barlines, and gives those that divide or close the system with their types.
std::vector<TSystemBarline> JoinStrokesIntoBarlines(TPageState& page, TStaffRange system);

} // namespace notavio
