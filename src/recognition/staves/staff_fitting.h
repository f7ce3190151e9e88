// Checks a traced staff against the ink, looking at all its lines together. Tracing follows each line by itself, and a
// single line is easily led astray by a slur or a beam, or stopped by a flaw in the print.
#pragma once

#include "recognition/page/page_state.h"

namespace notavio {

// Makes the samples evenly spaced, lays them on the printed lines and adds samples where the staff bends between them.
void FitStaffToInk(const TPageState& page, TStaffLines& staff);

// Moves an end that lies well short of, or well beyond, the end of the printed lines.
void MoveToPrintedEnds(const TPageState& page, TStaffLines& staff);

// A staff that leaves the printed lines somewhere is followed afresh from its best stretch, if that does better.
void RefollowIfAstray(const TPageState& page, TStaffLines& staff);

// The number of lines that are printed along most of the staff. None in a picture or in noise, where the spaces are as
// dark.
int CountLinesOnInk(const TPageState& page, const TStaffLines& staff);

} // namespace notavio
