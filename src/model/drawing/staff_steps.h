// The parts of a staff step word and of a position word that drawing needs.
#pragma once

namespace notavio::steps {

constexpr int kNumberMask = 0xFFFF;
constexpr int kRowMask = 0x2F0000;
constexpr int kRowBelow = 0x10000;
constexpr int kOwnRow = 0x80000;
constexpr int kRowAbove = 0x200000;

// Of a staff with five lines.
constexpr int kBottomLine = 0x8000;
constexpr int kMiddleLine = 0x8004;
constexpr int kTopLine = 0x8008;

constexpr int kPositionsPerStep = 256;

constexpr int NumberOf(int step)
{
    return step & kNumberMask;
}

// Negative below the middle line of the selected row.
constexpr int HeightOverMiddleLine(int position)
{
    constexpr int kFarAway = 1 << 24;
    const int row = position >> 8 & kRowMask;
    if (row == kRowAbove || row == kRowBelow)
        return row == kRowAbove ? kFarAway : -kFarAway;
    return (position & 0xFFFFFF) - kMiddleLine * kPositionsPerStep;
}

} // namespace notavio::steps
