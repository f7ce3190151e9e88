// One beam on the page and the stems that hang on it. Page pixels.
#pragma once

#include "recognition/notes/loc_stem.h"

#include <optional>
#include <vector>

namespace notavio {

struct TStemRef {
    int staff = 0;
    int stem = 0;               // The index in the staff's table.
    StemEnd end = StemEnd::Top; // The end at which it meets the beam.

    bool operator==(const TStemRef&) const = default;
};

class CLocBeamPage {
public:
    TBeamSegment segment;
    std::vector<TStemRef> stems; // After the analysis: staff by staff, and from left to right.
    int seedCount = 0;           // The stems that saw the beam from their own tips.

    int StemCount() const { return static_cast<int>(stems.size()); }
    bool HasStem(int staff, int stem) const;
    bool HasStemEnd(const TStemRef& ref) const;
    void MergeStems(const CLocBeamPage& other);
    void SortStems();

    // The staff that holds most of the stems. Throws CLocExc_NoStemsInBeam.
    int GetMainStaff() const;
    // The end at which most of the stems meet the beam; the bottom on a tie.
    StemEnd GetMajorityEnd() const;

    // The end with which a stem reaches the beam, if it does so within `tolerance` columns of the beam's ends.
    std::optional<StemEnd> StemReachesBeam(const TRect& stem, int tolerance, const TStaveParams& params) const;
};

} // namespace notavio
