// The vertical strokes found across one staff, or in the gap above it, from left to right. Page pixels.
#pragma once

#include "base/geometry.h"
#include "model/score/notation_kinds.h"

#include <vector>

namespace notavio {

// Kinds of stroke. They are combined and voted on as bits.
constexpr int kBarlineNone = 0; // Rejected; such a record keeps its place until the list is compacted.
constexpr int kBarlineWeak = 1;
constexpr int kBarlineThin = 2;
constexpr int kBarlineThick = 4;
constexpr int kBarlineOpening = 8;
constexpr int kBarlineRepeatDots = 16;
constexpr int kBarlineBeforeStaff = 32; // In a gap: a piece left of the staff's start.
constexpr int kBarlineTooWide = 32;     // In a staff.

struct TBarlineRec {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int kind = kBarlineNone;
    int signsEnd = 0; // The right edge of the clef, key and time signature that follow; 0 without any.

    int Width() const { return right - left; }
    int MusicStart() const { return std::max(right, signsEnd); }
    bool IsThick() const { return kind & kBarlineThick; }
    bool HasRepeatDots() const { return kind & kBarlineRepeatDots; }
    TRect Rect() const { return {left, top, right, bottom}; }
};

struct TBarlineList {
    std::vector<TBarlineRec> records;

    int Size() const { return static_cast<int>(records.size()); }
};

// A barline of a whole system, at its column on the top staff. One that closes the system lies exactly at that staff's
// right end.
struct TSystemBarline {
    int x = 0;
    BarlineType type = BarlineType::Single;
};

} // namespace notavio
