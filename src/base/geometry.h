// Points, sizes and rectangles. x grows to the right and y downwards; the unit is the caller's (pixels on a scan,
// 1/9144 inch on a page of the score). A rectangle's right and bottom lie just outside it.

#pragma once

#include <algorithm>
#include <cstdint>

namespace notavio {

template <class T>
struct TBasicPoint {
    T x{};
    T y{};

    constexpr TBasicPoint operator+(TBasicPoint other) const { return {x + other.x, y + other.y}; }
    constexpr TBasicPoint operator-(TBasicPoint other) const { return {x - other.x, y - other.y}; }
    constexpr TBasicPoint operator*(T factor) const { return {x * factor, y * factor}; }
    bool operator==(const TBasicPoint&) const = default;
};

template <class T>
struct TBasicSize {
    T width{};
    T height{};

    bool operator==(const TBasicSize&) const = default;
};

template <class T>
struct TBasicRect {
    T left{};
    T top{};
    T right{};
    T bottom{};

    constexpr T Width() const { return right - left; }
    constexpr T Height() const { return bottom - top; }
    constexpr TBasicSize<T> Size() const { return {Width(), Height()}; }
    constexpr TBasicPoint<T> TopLeft() const { return {left, top}; }
    constexpr TBasicPoint<T> Center() const { return {(left + right) / 2, (top + bottom) / 2}; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }

    constexpr bool Contains(TBasicPoint<T> point) const
    {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }
    constexpr bool Contains(const TBasicRect& other) const
    {
        return other.left >= left && other.right <= right && other.top >= top && other.bottom <= bottom;
    }
    constexpr bool Intersects(const TBasicRect& other) const { return !Intersected(other).IsEmpty(); }

    // All zero when the two do not meet.
    [[nodiscard]] constexpr TBasicRect Intersected(const TBasicRect& other) const
    {
        const TBasicRect shared{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                                std::min(bottom, other.bottom)};
        return shared.IsEmpty() ? TBasicRect{} : shared;
    }
    // An empty rectangle adds nothing, wherever it lies.
    [[nodiscard]] constexpr TBasicRect United(const TBasicRect& other) const
    {
        if (IsEmpty() || other.IsEmpty())
            return IsEmpty() ? other : *this;
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }
    [[nodiscard]] constexpr TBasicRect Moved(T dx, T dy) const
    {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    [[nodiscard]] constexpr TBasicRect Inflated(T dx, T dy) const
    {
        return {left - dx, top - dy, right + dx, bottom + dy};
    }
    [[nodiscard]] constexpr TBasicRect Normalized() const
    {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }

    bool operator==(const TBasicRect&) const = default;
};

using TPoint = TBasicPoint<int>;
using TSize = TBasicSize<int>;
using TRect = TBasicRect<int>;
using TPointF = TBasicPoint<double>;
using TSizeF = TBasicSize<double>;
using TRectF = TBasicRect<double>;

constexpr TPointF ToReal(TPoint point)
{
    return {double(point.x), double(point.y)};
}

constexpr TRectF ToReal(const TRect& rect)
{
    return {double(rect.left), double(rect.top), double(rect.right), double(rect.bottom)};
}

// value * numerator / denominator without overflow in between, truncated towards zero. 0 for a denominator of 0.
constexpr int Scale(int value, int numerator, int denominator)
{
    return denominator == 0 ? 0 : static_cast<int>(std::int64_t{value} * numerator / denominator);
}

} // namespace notavio
