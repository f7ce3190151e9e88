// The symbols located on one page so far, with one manager for each kind. Finders file their results here and ask
// whether some ink already belongs to another sign. A locator lives exactly as long as its page.
#pragma once

#include "recognition/locator/sign_managers.h"

namespace notavio {

class CSymbolLocator {
public:
    CLocMgrTrash trash;
    CLocMgrGuitar guitarFrames;
    CLocMgrClef clefs;
    CLocMgrKeySign keySigns;
    CLocMgrTimeSign timeSigns;
    CLocMgrRest rests;
    CLocMgrBarline barlines;
    CLocMgrJumps jumps;
    CLocMgrMultiMeasureRests multiMeasureRests;
    CLocMgrGraceNotes graceNotes;
    CLocMgrMeasureRepeat measureRepeats;
    CLocMgrLongPedal longPedals;

    // Where the rectangle can be changed, a hit replaces it by the rectangle of the sign that was hit.
    bool HitsGuitarFrame(TRect& rect) const;
    bool HitsTimeSignature(TRect& rect) const;
    bool HitsClef(TRect& rect) const;
    bool HitsLongPedal(const TRect& rect) const;
};

} // namespace notavio
