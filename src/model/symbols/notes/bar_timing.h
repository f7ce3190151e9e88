// The timing pass: gives every vertical event of a bar its time, and every measure its written length. It runs when a
// time is asked for and the bar has changed since. See staff_timing.h for how the onsets are found.
#pragma once

#include <vector>

namespace notavio {

class CMeasure;
class CSystem;
class CVerticalEventChunk;
struct TTimedStaff;

class CBarTiming {
public:
    // Both take null, and a measure that is in no bar.
    static void Update(const CMeasure* measure);
    static void Invalidate(const CMeasure* measure);

private:
    struct TMeasureEvents;

    static void Run(const CSystem& bar);
    static bool FindMeasureRests(const std::vector<CVerticalEventChunk*>& events, int barLength);
    static TTimedStaff DescribeColumns(TMeasureEvents& measure);
    static void StoreOnsets(const TMeasureEvents& measure, const TTimedStaff& staff);
    static void CutOverlaps(const TMeasureEvents& measure);
    static void PlaceGraceEvents(const TMeasureEvents& measure, int end);
    static void StoreResult(const TMeasureEvents& measure, const TTimedStaff& staff, int writtenLength,
                            int expectedLength);
};

} // namespace notavio
