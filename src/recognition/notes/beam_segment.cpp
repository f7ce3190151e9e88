#include "recognition/notes/beam_segment.h"

#include "recognition/page/run_length_image.h"

#include <cmath>

namespace notavio {

namespace {

constexpr double kMaxSlopeDifference = 0.9;
constexpr int kMinGapProbeWidth = 4;

bool BandsOverlap(const TBeamSegment& a, const TBeamSegment& b)
{
    return b.Span().top <= a.Span().bottom + a.thickness && a.Span().top <= b.Span().bottom + b.thickness &&
           a.thickness >= b.thickness / 2 && b.thickness >= a.thickness / 2;
}

bool LiesAlong(const TBeamSegment& piece, const TBeamSegment& line, int tolerance)
{
    return VerticalDistance(piece.start, line.start, line.slope) <= tolerance &&
           VerticalDistance(piece.end, line.start, line.slope) <= tolerance;
}

TRect GapBetween(const TBeamSegment& left, const TBeamSegment& right)
{
    const TRect leftEnd{left.end.x, left.end.y, left.end.x + 1, left.end.y + left.thickness};
    const TRect rightStart{right.start.x - 1, right.start.y, right.start.x, right.start.y + right.thickness};
    const TRect gap = leftEnd.Normalized().United(rightStart.Normalized());
    return gap.Width() < kMinGapProbeWidth ? gap.Inflated((kMinGapProbeWidth + 1 - gap.Width()) / 2, 0) : gap;
}

} // namespace

int LineYAt(int x, TPoint through, double slope)
{
    return through.y + static_cast<int>((x - through.x) * slope + 0.5);
}

int VerticalDistance(TPoint point, TPoint through, double slope)
{
    return std::abs(LineYAt(point.x, through, slope) - point.y);
}

bool SlopesAgree(double a, double b)
{
    return std::abs(a - b) < kMaxSlopeDifference;
}

bool GapIsInked(const CRunLengthImage& runs, const TRect& gap)
{
    return gap.Width() < 3 || gap.Height() < 3 || runs.CountInk(gap) >= (gap.Width() * gap.Height() * 5 + 4) / 8;
}

std::optional<TBeamSegment> TBeamSegment::Combine(const std::optional<TBeamSegment>& left,
                                                  const std::optional<TBeamSegment>& right)
{
    if (!left || !right)
        return left ? left : right;
    if (!SlopesAgree(left->slope, right->slope))
        return std::nullopt;
    TBeamSegment both = *left;
    both.BlendSlopes(*right);
    both.start = left->end;
    both.end = right->end;
    both.thickness = (left->thickness + right->thickness + 1) / 2;
    both.lines = std::max(left->lines, right->lines);
    return both;
}

void TBeamSegment::Normalize()
{
    if (start.x > end.x)
        std::swap(start, end);
    if (thickness < 0) {
        start.y = std::max(0, start.y + thickness);
        end.y = std::max(0, end.y + thickness);
        thickness = -thickness;
    }
}

int TBeamSegment::YAt(int x) const
{
    return LineYAt(x, start, slope);
}

void TBeamSegment::ClipTo(int left, int right)
{
    if (right != end.x)
        end = {right, YAt(right)};
    if (left != start.x)
        start = {left, YAt(left)};
}

void TBeamSegment::UpdateSlope()
{
    if (start.x != end.x)
        slope = double(end.y - start.y) / (end.x - start.x);
}

void TBeamSegment::BlendSlopes(const TBeamSegment& other)
{
    const int length = Span().Width();
    const double share = length < 1 ? 0 : double(length) / (length + other.Span().Width());
    slope = share * slope + (1 - share) * other.slope;
}

bool TBeamSegment::Merge(const TBeamSegment& other, int tolerance, const CRunLengthImage& runs)
{
    if (start.x > other.end.x + tolerance || other.start.x > end.x + tolerance)
        return false;
    if (!BandsOverlap(*this, other) || !SlopesAgree(slope, other.slope))
        return false;
    const int maxOffset = static_cast<int>(0.75 * thickness + 1.5);
    if (!LiesAlong(other, *this, maxOffset) || !LiesAlong(*this, other, maxOffset))
        return false;
    if (end.x < other.start.x && !GapIsInked(runs, GapBetween(*this, other)))
        return false;
    if (other.end.x < start.x && !GapIsInked(runs, GapBetween(other, *this)))
        return false;

    BlendSlopes(other);
    if (start.x > other.start.x)
        start = other.start;
    if (end.x < other.end.x)
        end = other.end;
    thickness = (thickness + other.thickness + 1) / 2;
    return true;
}

void TBeamSegment::CorrectCount(int lineThickness)
{
    if (lines < 2 || thickness == 0)
        return;
    const int band = std::abs(thickness) * lines;
    if (lines * lineThickness > band + lineThickness / 2)
        --lines;
    else if (lines * lineThickness < band - lineThickness / 2)
        ++lines;
    else
        return;
    thickness = (lines / 2 + band) / lines;
}

} // namespace notavio
