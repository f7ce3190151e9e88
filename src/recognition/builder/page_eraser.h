// Blanks located symbols on the page image, so that later passes see only what is still unread. The staff lines must
// outlive this: they are either spared or painted back afterwards. Page pixels.
#pragma once

#include "base/geometry.h"

#include <vector>

namespace notavio {

struct TBeamBand;
struct TPageState;

class CPageEraser {
public:
    explicit CPageEraser(TPageState& page);

    // Erases the staff lines along with the symbols.
    void SetUnprotected(bool unprotected) { m_unprotected = unprotected; }

    void EraseRowSegment(int y, int left, int right);
    void EraseRect(const TRect& rect);
    void EraseBand(const TBeamBand& band);

    // Paints all staff lines as solid ink.
    void RepaintSpans();
    // Makes the page's runs show what has been done to its image.
    void RebuildRuns();

private:
    TPageState& m_page;
    std::vector<TRect> m_spans; // Short pieces that cover the staff lines.
    bool m_unprotected = false;
};

} // namespace notavio
