// How much a stretch of a staff looks like a treble, bass or alto clef: a score from 0 to 1 made of fuzzy grades of
// its shape. Each scorer is handed a box that spans a stretch of columns and the staff from its top line to its bottom
// line, and on success trims it to the clef it found. Page pixels.
#pragma once

#include "base/geometry.h"

#include <array>

namespace notavio {

class CRunLengthImage;
struct TStaffLines;

struct TClefScoring {
    const CRunLengthImage& runs;
    const TStaffLines& staff;
    int shortUnit = 1;
};

// Where the clef stands: at the opening of a staff, or as a change within it.
enum class ClefPlace { Change, Opening };

// Each gives 0 and leaves the box alone when the ink cannot be the clef.
double ScoreFClef(const TClefScoring& scoring, TRect& box, ClefPlace place);
double ScoreGClef(const TClefScoring& scoring, TRect& box, ClefPlace place);
double ScoreCClef(const TClefScoring& scoring, TRect& box);

// The four spaces of the staff at the box, each as rows relative to its top, a short unit clear of the lines.
struct TStaffGap {
    int top = 0;
    int bottom = 0;
};
std::array<TStaffGap, 4> GetStaffGaps(const TClefScoring& scoring, const TRect& box);

} // namespace notavio
