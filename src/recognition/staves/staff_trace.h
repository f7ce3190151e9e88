// A staff while it is being followed from the window in which it was found out to its two ends. Each line is a
// polyline in page pixels. The operations lie in staff_forming.cpp, staff_trace.cpp and staff_ends.cpp.
#pragma once

#include "recognition/staves/long_runs.h"

namespace notavio {

struct TLineTrace {
    std::vector<TPoint> points; // From left to right; a fresh trace has four.
    int addedLeft = 0;          // The points that have come in front of and behind those four.
    int addedRight = 0;

    int Length() const { return points.back().x - points.front().x; }
    TPoint& End(Side side) { return side == Side::Left ? points.front() : points.back(); }
    TPoint End(Side side) const { return side == Side::Left ? points.front() : points.back(); }
    TPoint NextToEnd(Side side) const { return side == Side::Left ? points[1] : points[points.size() - 2]; }
    int RowAt(int x) const;
    void DropAddedPoints(Side side);
};

// Lines that end at about the same column.
struct TEndCluster {
    int x = 0;
    int lineCount = 0;
    int line = 0; // The lowest of them.
};

// The cluster that reaches furthest, and the next.
struct TLineEnds {
    TEndCluster main;
    TEndCluster second;

    int MostAgreedColumn() const { return main.lineCount > second.lineCount ? main.x : second.x; }
};

struct TStaffTrace {
    static constexpr int kStaffLines = 5;

    std::vector<TLineTrace> lines; // From the top down.
    int spacing = 0;
    TLineEnds leftEnds;
    TLineEnds rightEnds;

    int LineCount() const { return static_cast<int>(lines.size()); }
    TLineEnds& Ends(Side side) { return side == Side::Left ? leftEnds : rightEnds; }
};

// The staff that begins with the given long run, if at least three evenly spaced ones follow each other there.
std::optional<TStaffTrace> FormStaff(const TPageState& page, const TLongRunTable& table, int firstRun);

void ClusterLineEnds(const TPageState& page, TStaffTrace& trace, Side side);

// Drops the shorter outer lines until five are left.
void NormalizeLineCount(TStaffTrace& trace);

// Adds supposed lines above and below up to seven. They grow only where a real line was overlooked.
void AddSupposedLines(const TPageState& page, TStaffTrace& trace, int centre);

void ExtendLineTraces(const TPageState& page, TStaffTrace& trace, Side side);

// Compares the end of the main cluster with the ink around it and moves the lines' ends. With `improve` it also looks
// for the blank columns beyond the staff. True when the end is reached, false while it is not settled.
bool ReachStaveEnds(const TPageState& page, TStaffTrace& trace, Side side, bool improve);

} // namespace notavio
