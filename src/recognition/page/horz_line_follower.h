// Follows a thin horizontal line under a staff, such as the line of a pedal mark, across its breaks. Page pixels.
#pragma once

#include "base/geometry.h"

#include <vector>

namespace notavio {

class CRunLengthImage;
struct TStaffLines;
struct TStaveParams;

class CHorzLineFollower {
public:
    CHorzLineFollower(const CRunLengthImage& image, const TStaffLines& staff) : m_image(image), m_staff(staff) {}

    // True when the probe holds such a line and it goes on beyond its ends or across breaks.
    bool Follow(const TRect& probe);

    const TRect& Measured() const { return m_measured; }
    // The middle column of every break crossed.
    const std::vector<int>& Gaps() const { return m_gaps; }

private:
    enum class EndState { Short, Ends, GoesOn };

    bool TryAt(const TRect& probe, bool extendLeft, bool extendRight);
    bool TryBody(const TRect& probe);
    void Continue(int direction);
    double Score(bool bodyOnly);
    double MeasureBody();
    double ExtendEnd(int& column, EndState& state, int direction);
    bool IsBelowStaff() const;
    void SetProbe(const TRect& probe);

    const CRunLengthImage& m_image;
    const TStaffLines& m_staff;
    TRect m_probe;
    TRect m_accepted;
    TRect m_measured;
    std::vector<int> m_gaps;
    EndState m_leftState = EndState::Ends;
    EndState m_rightState = EndState::Ends;
    int m_tolerance = 0;
};

// Whether a box holds the line of a long pedal mark; the box becomes the line's and `steps` the columns of its
// breaks, where the pedal is changed.
class CPedalLineCheck {
public:
    CPedalLineCheck(const CRunLengthImage& image, const TStaveParams& params);
    bool Check(TRect& rect, std::vector<int>& steps);

private:
    const CRunLengthImage& m_image;
    const TStaffLines* m_staff;
};

} // namespace notavio
