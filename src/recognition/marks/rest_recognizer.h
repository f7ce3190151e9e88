// Tells whether a box of ink is a rest, and which: whole and half rests are solid blocks hanging from or sitting on a
// staff line; the quarter rest and the rests with flags are graded by fuzzy measurements of their strokes.
//
// Lengths are page pixels; S is the line spacing of the staff that the box is tested against, W the thicknesses of
// its lines added up.
#pragma once

#include "base/geometry.h"
#include "recognition/page/profile.h"
#include "recognition/page/run_length_image.h"
#include "recognition/page/staff_lines.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace notavio {

class CRunLengthImage;
struct TFlaggedTable;

// The duration codes of the rests: whole to thirty-second.
enum RestCode { kNoRest = 0, kWholeRest = 2, kHalfRest, kQuarterRest, kEighthRest, kSixteenthRest, kThirtySecondRest };

// One measurement of a fuzzy test: 1 - |value - centre| inside the open window, else 0.
struct TRestTerm {
    double low = 0;
    double high = 0;
    double centre = 0;

    double Grade(double value) const { return value > low && value < high ? 1 - std::abs(value - centre) : 0; }
};

class CRestRecognizer {
public:
    static constexpr int kMaxStaves = 36;

    CRestRecognizer(const CRunLengthImage& runs, const std::vector<TStaffLines>& staves)
        : m_runs(runs), m_staves(staves)
    {
    }

    // The code of the rest in the box, or kNoRest. The value is the score in percent (0 for block rests). A rest with
    // a stroke gets the box tightened to its ink; a block rest keeps the box as offered.
    bool Recognize(TRect& box, int staff, int& code, int& value);

private:
    struct TStem {
        TRect box;
        double length = 0;    // In S.
        double thickness = 0; // In S.
    };
    struct THook {
        TRect box;
        double height = 0; // In S.
        double width = 0;  // In S.
        double fill = 0;
    };

    // Staff and box measures.
    bool SelectStaff(int staff);
    int Line(int k, const TRect& r) const;
    int LineCount() const;
    double Spacing() const { return m_spacing; }
    bool IsColumnClear(int column, int y0, int y1) const;
    bool CoversRow(int row, int x0, int x1) const;
    bool IsOnLine(int row, const TRect& r) const;
    TProfile Rows(const TRect& r) const;
    TProfile Columns(const TRect& r) const;

    // Block rests.
    bool IsBlockRest(TRect r);

    // Preparing a box.
    void WidenToInk(TRect& r) const;
    void FitRows(TRect& r, int x0, int x1) const;
    void FitColumnsInBand(TRect& r, int y0, int y1) const;
    void TrimLineColumns(TRect& r) const;
    bool IsTrimmable(int column, const TRect& r, bool isLeftEdge) const;

    // Shared measurements.
    double WidthCloseness(const TRect& r) const;
    double NonFullColumnShare(const TRect& r) const;
    double NonLineRowShare(const TRect& r) const;
    bool HasColumnJumps(const TRect& r) const;

    // The quarter rest.
    bool IsQuarterRest(TRect& r, int& value);
    double ScoreQuarter(const TRect& r) const;
    void WidenAlongStroke(TRect& r) const;
    double LongestStraightRun(const TRect& r) const;

    // The rests with flags.
    bool IsEighthRest(TRect& r, int& value);
    bool IsSixteenthRest(TRect& r, int& value);
    bool IsThirtySecondRest(TRect& r, int& value);
    bool PrepareFlagged(TRect& r) const;
    bool PrepareEighth(TRect& r) const;
    TStem TraceFlagStem(const TRect& r, int stopRow) const;
    bool TraceStemFrom(const TRect& r, TRun foot, int stopRow, int& traceLeft, TStem& stem) const;
    THook FindEighthHook(const TRect& r) const;
    THook FindHook(const TRect& r, int top0, double reach, const THook* above, bool trimBottom, bool leftByCounts,
                   bool thinRule) const;
    void WalkRightEdge(TRect& hook) const;
    void Measure(THook& hook, double extentLimit) const;
    bool AcceptFlagged(const TFlaggedTable& table, const TRect& r, std::initializer_list<const THook*> hooks,
                       int& value) const;

    const CRunLengthImage& m_runs;
    const std::vector<TStaffLines>& m_staves;
    TStaffLines m_staff;
    int m_staffIndex = -1;
    double m_spacing = 0;
    double m_lineInk = 0;
    int m_tolerance = 0;   // A mean line's thickness.
    int m_extentLimit = 0; // W + 4S: no rest is as large.
    bool m_hangs = false;  // The block hangs from the second line.
    bool m_sits = false;   // The block sits on the middle line.
    TStem m_stem;
};

} // namespace notavio
