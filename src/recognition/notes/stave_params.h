// The measures of one staff that the symbol finders work with, in page pixels. The sizes of note heads and beams start
// as estimates from the staff's height and follow the symbols that are found.
//
// A head's place is a position code that grows upwards by one per line or space; even codes lie on lines.
#pragma once

#include "base/geometry.h"

namespace notavio {

class CRunLengthImage;
struct TPageState;
struct TStaffLines;

// On a staff of five lines. With any other number of lines the middle of the staff keeps its code.
constexpr int kBottomLinePosition = 128;
constexpr int kMiddleLinePosition = 132;
constexpr int kTopLinePosition = 136;

constexpr bool IsLinePosition(int position)
{
    return position % 2 == 0;
}

struct TRunningMean {
    int mean = 0;
    int count = 0;
    int sum = 0;

    void Set(int value) { *this = {value, 1, value}; }
    void Add(int value, int weight = 1);
};

struct TStaveParams {
    const TPageState* page = nullptr;
    const TStaffLines* staff = nullptr;
    int height = 0; // From the top line to the bottom line; two spaces more on a staff of up to three lines.
    TRunningMean blackWidth;
    TRunningMean hollowWidth;
    TRunningMean beamThickness;
    double slope = 0; // Of the top line, in rows per column.

    // Throws CLocExc_BadStaveParamsCut for a staff without extent.
    void Init(const TPageState& pageState, int staffIndex);

    bool IsValid() const { return staff != nullptr; }
    const CRunLengthImage& Runs() const;
    int LineCount() const;
    int LineSpacing() const;
    int LineInk() const; // The thicknesses of the staff's lines added up.
    int Space() const { return (height + 2) / 4; }

    // The staff taken as straight.
    int TopAt(int x) const;
    int BottomAt(int x) const { return TopAt(x) + height; }
};

// The position code of the line or space nearest to the rectangle's centre.
int RowToPosition(const TStaveParams& params, const TRect& rect);

} // namespace notavio
