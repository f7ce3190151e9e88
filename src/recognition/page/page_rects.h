// Rectangle tests whose treatment of edges and of empty rectangles the finders rely on.
#pragma once

#include "base/geometry.h"

#include <algorithm>

namespace notavio {

// True when the column ranges share a point; touching counts, rows are not compared, an empty rectangle never does.
inline bool ShortRectsOverlapX(const TRect& a, const TRect& b)
{
    return !a.IsEmpty() && !b.IsEmpty() && a.left <= b.right && b.left <= a.right;
}

// Both leave `out` alone and give false when a or b is empty. The intersection is also false when it is empty itself.
inline bool IntersectShortRect(TRect& out, const TRect& a, const TRect& b)
{
    if (a.IsEmpty() || b.IsEmpty())
        return false;
    out = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    return !out.IsEmpty();
}

inline bool UnionShortRect(TRect& out, const TRect& a, const TRect& b)
{
    if (a.IsEmpty() || b.IsEmpty())
        return false;
    out = {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
    return true;
}

// True when the rectangles overlap or touch, right and bottom edges included.
inline bool RectsMeet(const TRect& a, const TRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

} // namespace notavio
