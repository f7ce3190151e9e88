// What the three clef scorers share: marks for the rows of staff lines, and small measurements of profiles and runs.
#pragma once

#include "recognition/page/fuzzy_score.h"
#include "recognition/page/run_length_image.h"

#include <vector>

namespace notavio::clef_scoring {

inline constexpr int kMarked = -1; // A row taken by a staff line.

// What a feature that cannot be measured gets: a value below the rule's lower foot.
inline double Unmeasured(const TFuzzyRule& rule)
{
    return rule.lowFoot - 1;
}

inline int RoundedMean(const std::vector<int>& counts, int first, int last)
{
    if (last < first)
        return 0;
    long sum = 0;
    for (int i = first; i <= last; ++i)
        sum += i >= 0 && i < std::ssize(counts) ? counts[i] : 0;
    const int n = last - first + 1;
    return static_cast<int>((sum + n / 2) / n);
}

// The run before the one given, in the same row.
inline TRun RunBefore(const CRunLengthImage& runs, const TRun& run, int row)
{
    return run.start > 0 ? runs.FindRowRun(run.start - 1, row) : TRun{};
}

} // namespace notavio::clef_scoring
