// Collects the upright strokes of one staff that can be stems: thin, taller than a space, nearer to this staff than to
// another, and no part of a sign that is already known. Page pixels.
#pragma once

#include "recognition/page/staff_zones.h"

#include <vector>

namespace notavio {

class CRunLengthImage;
struct TPageState;
struct TRun;
struct TStaffLines;

class CStemCandidateFinder {
public:
    CStemCandidateFinder(const TPageState& page, int staff);

    void FindInZones(const TStaffZones& zones);
    // Drops the strokes that lie inside another.
    void Prune();

    // From right to left.
    const std::vector<TRect>& Candidates() const { return m_candidates; }

private:
    void FindInZone(const TRect& zone);
    void FindInColumn(int x, const TRect& zone);
    TRun InkSpan(int x, int row, int maxGap) const;
    TRect StrokeExtent(int x, const TRun& span, int maxGap) const;
    bool StrokeWidth(TRect& box) const;
    bool BelongsToStaff(const TRect& box) const;
    bool ClipByKnownSigns(TRect& box) const;
    void AddCandidate(const TRect& box);

    const TPageState& m_page;
    const CRunLengthImage& m_runs;
    const TStaffLines& m_staff;
    const TStaffNeighbours m_neighbours;
    const int m_minRise; // In the ink from one column to the next, at the edge of a stroke.
    const int m_maxGap;  // In a stroke.
    const int m_widthLimit;
    std::vector<TRect> m_candidates;
};

} // namespace notavio
