// A straight piece of a beam, given by its upper edge. Page pixels.
#pragma once

#include "base/geometry.h"

#include <optional>

namespace notavio {

class CRunLengthImage;
struct TStaveParams;

struct TBeamSegment {
    TPoint start;
    TPoint end;
    int thickness = 0; // Of one beam line.
    int lines = 0;     // How many lines have run together into the band.
    double slope = 0;  // Rows per column.

    // Follows the outer edge of a beam from a stem's tip. `towards` only gives the two directions: along the beam, and
    // into it. The piece runs as it was traced, with a negative thickness from below, until it is normalised.
    static std::optional<TBeamSegment> Find(TPoint from, TPoint towards, TStaveParams& params);
    // The pieces found on the two sides of a stem as one; nothing when they do not fit together.
    static std::optional<TBeamSegment> Combine(const std::optional<TBeamSegment>& left,
                                               const std::optional<TBeamSegment>& right);
    // From left to right, along the upper edge.
    void Normalize();

    int YAt(int x) const;
    TRect Span() const { return TRect{start.x, start.y, end.x, end.y}.Normalized(); }

    void ClipTo(int left, int right);
    void UpdateSlope();
    void BlendSlopes(const TBeamSegment& other);
    // Takes the other piece in when it continues this one across a gap of at most `tolerance` columns.
    bool Merge(const TBeamSegment& other, int tolerance, const CRunLengthImage& runs);
    // Divides a band of several lines anew, knowing how thick one line is.
    void CorrectCount(int lineThickness);
};

int LineYAt(int x, TPoint through, double slope);
int VerticalDistance(TPoint point, TPoint through, double slope);
bool SlopesAgree(double a, double b);
bool GapIsInked(const CRunLengthImage& runs, const TRect& gap);

} // namespace notavio
