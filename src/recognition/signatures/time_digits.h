// Reads the digits of a time signature that stands on a five-line staff. Page pixels.
#pragma once

#include "base/geometry.h"

namespace notavio {

class CRunLengthImage;
struct TStaffLines;

struct TDigitReader {
    const CRunLengthImage& runs;
    int shortUnit = 1;
};

// The digit in a box two spaces tall, crossed in its middle by the line at `middleRow`: 1 to 6, 8 or 9, or 0 when it is
// none of them. A 7 is never read.
int ReadDigit(const TDigitReader& reader, const TRect& box, int middleRow);

struct TTimeDigits {
    int upper = 0;
    int lower = 0;

    explicit operator bool() const { return upper > 0 && lower > 0; }
};

// Both numbers of a time signature, each one digit or a 1 and a digit; only the usual values are taken, and a lower 3,
// 6 or 9 is read as 8. A number that is not read or not taken is 0.
TTimeDigits ReadTimeDigits(const TDigitReader& reader, const TStaffLines& staff, const TRect& box);

} // namespace notavio
