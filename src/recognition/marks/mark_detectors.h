// One detector for each shape of mark. Each searches an area that spans the columns of a chord, and gives the box of
// the first mark that it finds there. Page pixels.
#pragma once

#include "recognition/page/run_length_image.h"

#include <optional>

namespace notavio {

enum class Heading { Up = -1, Down = 1 };

struct TMarkSearch {
    const CRunLengthImage& runs;
    int size;      // About three quarters of a staff space: the measure of how far away and how tall marks are.
    int headWidth; // The measure of how wide they are.
};

// An accent: two straight strokes that meet on the right.
std::optional<TRect> FindWedgeMark(const TMarkSearch& search, const TRect& area);
// A marcato or an up-bow: two straight strokes that meet in a tip.
std::optional<TRect> FindForkMark(const TMarkSearch& search, const TRect& area, Heading tip);
// A fermata.
std::optional<TRect> FindArchWithDot(const TMarkSearch& search, const TRect& area, Heading crown);
// A down-bow: a bar with a leg hanging from each end.
std::optional<TRect> FindBracketMark(const TMarkSearch& search, const TRect& area);
// A tenuto; the area's rows are searched in the given direction.
std::optional<TRect> FindDashMark(const TMarkSearch& search, const TRect& area, Heading heading);

// Whether nothing but staff lines touches the box. Parts of letters have the shapes of marks, but never stand free.
bool StandsFree(const TMarkSearch& search, const TRect& box);

// The ink runs of the area's middle column that begin inside the area, from the top down.
std::vector<TRun> ListCandidateRuns(const CRunLengthImage& runs, const TRect& area);

// How steadily an edge moves outwards: a reward for each pixel gained, a small one
// for standing still, and a penalty for each pixel lost.
struct TSpreadWeights {
    int gain;
    int still;
    int loss;

    int Score(int step) const { return step > 0 ? gain * step : step == 0 ? still : loss * step; }
};

// How many of a stroke's cross-sections, from its tip on, the straight line from the tip to its far end runs through.
int CountSectionsOnLine(std::span<const TRun> sections, int tip);

} // namespace notavio
