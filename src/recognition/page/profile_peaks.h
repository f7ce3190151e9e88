// Peaks, valleys and runs in a profile. Indexes count from the start of the profile's window.
#pragma once

#include "recognition/page/profile.h"

#include <optional>

namespace notavio {

class CRunLengthImage;

// The first index that holds the peak value, or an earlier summit less than `drop` below it that a valley cuts off.
int FindFirstPeak(const TProfile& profile, int peak, int drop);
// The same from `start` towards the left; -1 when there is none.
int FindLastPeak(const TProfile& profile, int start, int peak, int drop);

// The first index of the smallest (largest) count from `first` to `last`, both included; `first` for an empty range.
int ArgMinOfRange(const TProfile& profile, int first, int last);
int ArgMaxOfRange(const TProfile& profile, int first, int last);
// The rounded mean from `first` to `last`, both included; 0 for fewer than two counts.
int MeanOfRange(const TProfile& profile, int first, int last);
// The smallest count from `from` up to `end`, which is excluded; the count at `from` for an empty range.
int MinOfRange(const TProfile& profile, int from, int end);

int CountEmptyRows(const TProfile& rows);
// True when the first `size` counts have fewer than two falling stretches, and so at most one stroke.
bool HasSingleFall(const TProfile& profile, int size);

struct TPeakRun {
    int first = 0;
    int last = 0;
    int peak = 0; // The index of the largest count.
};

// The run of counts above the threshold around `start`. To the right it goes on over short and shallow dips.
std::optional<TPeakRun> FindPeakRun(const TProfile& profile, int threshold, int start);

// For each column from `left` up to `right`, the length of its ink run through the row; 0 on paper.
TProfile ColumnRunLengths(const CRunLengthImage& runs, int left, int right, int row);
// The same, but a run that ends less than `gap` from the row also gets the run that lies `step` rows beyond that end.
TProfile BridgedColumnRunLengths(const CRunLengthImage& runs, int left, int right, int row, int step, int gap);

} // namespace notavio
