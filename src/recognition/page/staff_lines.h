// One staff as it lies on the page. Scanned staves slope and bend, so a staff is a series of samples from left to
// right, each giving the row of every line at one column. All values are page pixels.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace notavio {

struct TStaffSample {
    static constexpr int kMaxLines = 12;

    int x = 0;
    int lineCount = 0;
    std::array<int, kMaxLines> rows{}; // Top line first.
    int spacing = 0;                   // Stands in for the line distance on a one-line staff.

    int Top() const { return rows[0]; }
    int Bottom() const { return rows[std::max(lineCount, 1) - 1]; }
    int Height() const { return Bottom() - Top(); }
    // The row of a line counted from the top; the nearest outer line when the staff has no such line.
    int Row(int line) const { return rows[std::clamp(line, 0, std::max(lineCount, 1) - 1)]; }
};

// Whether something joins a staff to its neighbours on the page.
struct TStaffLinks {
    bool above = false;
    bool below = false;

    bool Any() const { return above || below; }
};

// Where a staff stands when two systems share the same rows, as before a coda.
struct TSideBySide {
    bool leftPart = false;
    bool firstOfLeft = false;
    bool lastOfLeft = false;
    bool rightPart = false;
    bool firstOfRight = false;
    bool lastOfRight = false;

    bool Any() const { return leftPart || rightPart; }
};

// A solid black area, such as a scanner's shadow, at or beyond the right end of a staff.
struct TEndBlock {
    int solidFrom = 0;  // The column at which the area is black over its full height.
    int fringeFrom = 0; // The column at which it begins.
};

struct TStaffLines {
    std::vector<TStaffSample> samples; // At least two, in increasing column order.
    int left = 0;
    int right = 0;
    int lineSpacing = 0;
    int lineInk = 0;     // The thicknesses of the lines added up; barline finding measures it.
    int topLineDrop = 0; // How far the top line falls from left to right.

    TStaffLinks system;             // The neighbour belongs to the same system.
    bool strokeAtLeft = false;      // A vertical stroke stands at the left end.
    TStaffLinks detachedStroke;     // The stroke that makes the system stands away from the left ends.
    TStaffLinks rightEnd;           // The right ends are joined.
    bool strokeAtRight = false;     // A stroke leaves the right end towards a neighbour.
    bool joinedThroughout = false;  // The right ends of the whole system are taken as joined.
    TStaffLinks barlines;           // Barlines run on through the gap.
    bool barlinesConfirmed = false; // The barlines were settled together with the rest of the system.
    TStaffLinks bracket;
    TStaffLinks brace;

    TSideBySide sideBySide;
    std::optional<TEndBlock> endBlock;
    bool isOssia = false;

    const TStaffSample& First() const { return samples.front(); }
    const TStaffSample& Last() const { return samples.back(); }
    int LineCount() const { return First().lineCount; }
    int Width() const { return right - left; }

    // The lines at a column. At or beyond an end of the staff this is the end sample, with that sample's column.
    TStaffSample GetLinesAt(int x) const;

    // How far the top line lies below that of another staff, taken where the two are nearest.
    int RowsBelow(const TStaffLines& other) const;
    // The staff between two of its columns.
    TStaffLines Part(int from, int to) const;

    // Move an end together with its sample.
    void SetLeft(int x) { left = samples.front().x = x; }
    void SetRight(int x) { right = samples.back().x = x; }
};

// A system as a range of page staff indexes.
struct TStaffRange {
    int first = 0;
    int end = 0;

    int Count() const { return end - first; }
    int Last() const { return end - 1; }
};

// The systems of a page from top to bottom, according to the staves' system links.
std::vector<TStaffRange> ListSystems(const std::vector<TStaffLines>& staves);

} // namespace notavio
