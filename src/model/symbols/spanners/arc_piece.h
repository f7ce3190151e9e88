// What the pieces of slurs and ties share: drawing their stretch of a curve.
#pragma once

#include "model/symbols/spanners/spanner_piece.h"

#include <array>

namespace notavio {

class CArcChunk : public CSpannerPiece {
public:
    using CSpannerPiece::CSpannerPiece;

protected:
    using Curve = std::array<TCurvePoint, 4>;

    // A curve that is too short for its control points is drawn without a loop.
    void DrawArc(CScoreDrawContext& context, Curve curve, const CGraphicItem& item, unsigned flags) const;
};

} // namespace notavio
