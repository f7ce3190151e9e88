// Finds what lies under a point of the desk that a drawing context has laid a score's pages on.
#pragma once

#include "model/layout/line_staff.h"

namespace notavio {

class CScore;
class CScorePage;

struct TPageHit {
    // Null off the pages; everything else is then empty too.
    CScorePage* page = nullptr;
    TPoint pagePoint;
    // The nearest line, row and measure.
    CScoreLine* line = nullptr;
    CLineStaff* row = nullptr;
    TMeasureHit measure;
    // Whether the point lies within the row's room and between its ends.
    bool onRow = false;
    // In the coordinates of the row's items.
    int rowX = 0;
    int position = 0;
};

// The point is in device units. It leaves the row selected in the context.
TPageHit HitTestPages(const CScore& score, CScoreDrawContext& context, TPointF point);

} // namespace notavio
