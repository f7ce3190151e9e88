// Finding a vertical stroke in the column profile of a window, and measuring it. Page pixels.
#pragma once

#include "recognition/page/page_state.h"

#include <optional>

namespace notavio {

// At this resolution and below, thin lines break up and the finer tests would do more harm than good.
constexpr int kCoarseResolution = 192;

inline bool IsFinelyScanned(const TPageState& page)
{
    return page.resolution > kCoarseResolution;
}

struct TColumnRun {
    int left = 0;
    int right = 0;

    int Width() const { return right - left; }
};

// A run with the columns at which its neighbours end and begin; the page's edges where it has none.
struct TCandidateRun : TColumnRun {
    int previousRight = 0;
    int nextLeft = 0;
    bool isLast = false;

    // The run with a margin, as far as its neighbours leave room.
    TRect Window(int margin, int top, int bottom) const;
};

// The stretches of columns that hold at least that much ink.
std::vector<TCandidateRun> FindColumnRuns(const TPageState& page, const TRect& band, int threshold);

struct TStroke : TColumnRun {
    int kind = kBarlineNone; // thin, thick, too wide, or none for a stroke of the wrong shape
};

// Each of these takes the stroke nearest to the middle of the window.

// For any stroke that reaches the threshold; nothing when no column does.
std::optional<TStroke> LocateBarStroke(const TPageState& page, const TProfile& columns, int height, int threshold);
// For a stroke that crosses the whole window and has no shoulders above `lowThreshold`.
TStroke LocateFullBarStroke(const TPageState& page, const TProfile& columns, int lowThreshold);
// Whether that stroke is thin or thick even when its shoulders are counted in.
bool IsCleanBarStroke(const TPageState& page, const TProfile& columns, int lowThreshold);
// By width alone, for a column at which a barline is expected.
TStroke LocateColumnStroke(const TPageState& page, const TProfile& columns, int threshold);
int ClassifyByWidth(const TPageState& page, int width);

} // namespace notavio
