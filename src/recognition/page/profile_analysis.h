// Histograms of a column profile and curve fits through them: the measurements behind the usual ink of a staff column
// and behind telling a brace from a bracket.
#pragma once

#include "recognition/page/profile.h"

#include <optional>
#include <span>
#include <vector>

namespace notavio {

// For each k below height, the number of page columns from firstColumn up to endColumn with at least k ink pixels.
std::vector<int> CumulativeProfileHistogram(const TProfile& profile, int height, int firstColumn, int endColumn);

struct TProfileHistogram {
    std::vector<int> bins; // The number of columns for each count from 0 to the window's height.
    int modeCount = 0;     // The fullest bin among the counts 2 to height - 1.
};

TProfileHistogram ProfileHistogram(const TProfile& profile, int height);

// The count at the first strong peak of the histogram. Weaker peaks are tried while the result is above five quarters
// of the reference. Nothing when the histogram has no peak.
std::optional<int> FindProfilePeak(const TProfileHistogram& histogram, int reference);

// y = a x^2 + b x + c; a line has a = 0, slope b and intercept c.
struct TCurveFit {
    int pointCount = 0; // The samples used and the origin; 0 when the fit failed.
    float a = 0;
    float b = 0;
    float c = 0;
    float residual = 0; // Mean squared.
};

// Least-squares fits through the origin and the points (x, samples[x]) from x = 1 up to the first zero sample.
TCurveFit FitLine(std::span<const int> samples, int shortUnit);
TCurveFit FitParabola(std::span<const int> samples, int shortUnit);

} // namespace notavio
