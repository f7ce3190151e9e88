// Reads the time signature that may follow the key signature of a staff: the common-time sign, the cut-time sign or
// two numbers. Page pixels.
#pragma once

#include "base/geometry.h"

namespace notavio {

class CRunLengthImage;
struct TStaffLines;
struct TStaffSample;

struct TTimeContext {
    const CRunLengthImage& runs;
    const TStaffLines& staff;
    int shortUnit = 1;
};

// The signs as their own values; two numbers are numerator * 256 + denominator.
constexpr int kNoTime = 0;
constexpr int kCutTime = 2;
constexpr int kCommonTime = 4;

constexpr int TimeCode(int numerator, int denominator)
{
    return (numerator << 8) + denominator;
}

// `signsEnd` is the last sign before the time signature, such as the last accidental; it becomes the time
// signature's box when one is read.
int ReadTimeSignature(const TTimeContext& context, TRect& signsEnd);

// Whether the box, taken at the lines of the sample, holds the sign.
bool VerifyCutTime(const TTimeContext& context, const TRect& box, const TStaffSample& lines);
bool VerifyCommonTime(const TTimeContext& context, const TRect& box, const TStaffSample& lines);

// Whether a time signature, rather than one more accidental, begins in the box.
bool StartsTimeSignature(const TTimeContext& context, const TRect& box);

} // namespace notavio
