#include "editing/line_split.h"

#include "model/layout/part_layout.h"
#include "model/layout/score_line.h"
#include "model/layout/score_page.h"
#include "model/score/part.h"
#include "model/score/system.h"
#include "model/symbols/barline_chunk.h"

#include <cstdint>

namespace notavio {

bool SplitLineAtBarline(CUndoTransaction& transaction, const CBarlineChunk& barline)
{
    const CSystem* before = barline.GetLeftBar();
    if (!before || !barline.GetRightBar() || barline.FindLineStart())
        return false;
    const CScoreLine* line = before->GetPart()->GetLayout().FindLine(*before);
    if (!line)
        return false;
    // The kept bars fill the line exactly, so that no further bar fits beside them.
    std::int64_t keptWidth = 0;
    std::vector<CSystem*> keptBars;
    for (const CScoreLine::TBarEntry& entry : line->GetBars()) {
        keptWidth += entry.bar->GetWidth();
        keptBars.push_back(entry.bar);
        if (entry.bar == before)
            break;
    }
    // As the layout measures a line: the printable width less the indents of its first bar.
    const CSystem& first = *keptBars.front();
    const std::int64_t available = std::int64_t{line->GetPage()->GetTemplate().GetPrintableWidth()} -
                                   first.GetParam(BarParam::LeftIndent) - first.GetParam(BarParam::RightIndent);
    if (keptBars.back() != before || keptWidth <= 0 || keptBars.size() == line->GetBars().size())
        return false;
    std::int64_t given = 0;
    for (CSystem* bar : keptBars) {
        const std::int64_t width = bar == before ? available - given : bar->GetWidth() * available / keptWidth;
        given += width;
        bar->ChangeWidth(transaction, static_cast<int>(std::max<std::int64_t>(width, 1)));
    }
    return true;
}

} // namespace notavio
