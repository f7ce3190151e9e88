#include "model/symbols/spanners/arc_piece.h"

namespace notavio {

void CArcChunk::DrawArc(CScoreDrawContext& context, Curve curve, const CGraphicItem& item, unsigned flags) const
{
    auto& [start, startControl, endControl, end] = curve;
    if (startControl.x > endControl.x)
        startControl.x = endControl.x = (startControl.x + endControl.x) / 2;
    end.x = std::max(end.x, start.x);
    startControl.x = std::clamp(startControl.x, start.x, end.x);
    endControl.x = std::clamp(endControl.x, start.x, end.x);

    const CSymbolStyle style(context, flags, GetVoice());
    context.DrawSlur(curve, item.left, item.right);
}

} // namespace notavio
