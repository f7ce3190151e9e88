// A rest of several bars: a thick bar on the middle line of a five-line staff, closed at each end by an upright stroke
// from the second line to the fourth, with the number of bars written above the staff. Page pixels.
#pragma once

#include "base/geometry.h"
#include "recognition/page/run_length_image.h"

#include <optional>
#include <span>

namespace notavio {

struct TPageState;
struct TStaffLines;
struct COcrItem;

struct TMultiRest {
    TRect rect; // From the first stroke to the last, over the rows of the second to the fourth line.
    int count = 0;
};

class CMultiRestDetector {
public:
    static constexpr int kMaxCountDigits = 3;

    CMultiRestDetector(const TPageState& page, int staff);

    // The measure reaches from the barline before it to the next, and from above the staff, where the number stands,
    // down to the staff's bottom line. Nothing when the measure holds no such rest or its number cannot be read.
    std::optional<TMultiRest> Detect(const TRect& measure);

private:
    TRun RunAt(int column) const;
    int MeasureLineThickness() const;
    bool IsStrokeRun(const TRun& run) const;
    bool Scan(const TRect& measure);
    double MeasureStartStroke(int scanStart, int end);
    double MeasureBar(int end);
    double MeasureEndStrokes(int end);
    std::optional<int> ReadCount(const TRect& measure) const;
    TRect FitCountRegion(TRect region) const;

    const TPageState& m_page;
    const TStaffLines& m_staff;
    int m_thickness = 0; // Of one staff line.
    int m_second = 0;    // The rows of the second, middle and fourth line.
    int m_middle = 0;
    int m_fourth = 0;
    int m_top = 0;
    int m_start = 0; // The first column of the rest.
    int m_current = 0;
};

// Looks for a rest of several bars in every measure of the staff and hands those it finds to the locator.
void FindMultiMeasureRests(TPageState& page, int staff);

// The digit that a character of the number stands for, also where it was read as a letter of the same shape; -1 for
// none.
int CharToDigit(char character);
int TextToDigit(const COcrItem& item);
// The number of bars that the characters read above the rest give. What cannot be read as a number of a few digits
// is no count: the rest is then left to be one bar, as the page shows it.
std::optional<int> ReadBarCount(std::span<const COcrItem> characters);

} // namespace notavio
