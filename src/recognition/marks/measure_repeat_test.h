// Tells whether a box on a staff holds the sign that repeats the previous bar: a slash with a dot on either side,
// standing between the second and the fourth line. The shape is scored row by row from the long ink runs of each row:
// in the upper half the runs of the dot and the slash part, in the lower half they meet again. Page pixels.
#pragma once

#include "base/geometry.h"
#include "recognition/page/staff_lines.h"

#include <vector>

namespace notavio {

class CRunLengthImage;

class CMeasureRepeatTest {
public:
    static constexpr int kMaxStaves = 36;

    CMeasureRepeatTest(const CRunLengthImage& runs, const std::vector<TStaffLines>& staves)
        : m_runs(runs), m_staves(staves)
    {
    }

    // True for the sign; the box is then its extent, and `weak` tells a shape that only just passed.
    bool Test(int staff, TRect& box, bool& weak);

private:
    struct TRunPair {
        int firstStart = 0, firstEnd = 0, lastStart = 0, lastEnd = 0;
    };
    struct THalfState {
        bool leading = true;
        bool twoRun = false;
        bool tracking = false;
        bool closed = false;
        bool seenTwoRun = false;
        int twoRunRows = 0;
        int sigma = 1;
        int a2 = 0, b2 = 32767; // The swelling run of the row before.
        int a1 = 0, b1 = 0;     // The shifting run.
        double sum = 0;
    };

    bool IsBetweenLines();
    bool FindExtent();
    double Score();
    double ScoreHalf(int fromRow, int toRow, bool upper, int& rows);
    int NextLongRun(int& x, int& end, int row) const;
    int CountLongInkRuns(int row, TRunPair& runs) const;
    double ScoreShiftingRun(int k, int a, int b, int s, int e) const;
    double ScoreSwellingRun(int k, int a, int b, int s, int e, int& sigma) const;
    void UpdateRowState(THalfState& state, int k, int s, int e) const;
    int ColumnCount(int x) const;

    const CRunLengthImage& m_runs;
    const std::vector<TStaffLines>& m_staves;
    int m_staff = 0;
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0; // Right and bottom included.
    int m_l2 = 0, m_l3 = 0, m_l4 = 0;                     // The second, third and fourth line.
    int m_mergeGap = 2;
    int m_stateLimit = 2;
    int m_rowMinimum = 3;
};

} // namespace notavio
