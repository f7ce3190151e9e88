#include "model/layout/line_layout_keeper.h"

#include "model/layout/part_layout.h"
#include "model/operations/score_operations.h"
#include "model/operations/undo_transaction.h"
#include "model/score/part.h"

namespace notavio {

void CLineLayoutKeeper::Capture()
{
    m_lines.clear();

    // The one line of the long view is not a line of the printed page.
    if (m_part.GetScore()->GetViewMode() == ViewMode::Long)
        return;
    m_part.Reformat();
    for (const CScoreLine* line = m_part.GetLayout().GetPage(0)->GetLine(0); line; line = line->GetNext()) {
        TLine& kept = m_lines.emplace_back(TLine{line->GetPage()->GetNumber()});
        for (const CScoreLine::TBarEntry& entry : line->GetBars()) {
            const int signs = entry.insets.start + entry.insets.end;
            kept.bars.push_back(entry.bar);
            kept.demands.push_back({entry.width, signs, signs});
        }
    }
}

void CLineLayoutKeeper::Restore(CUndoTransaction& transaction) const
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (const TLine& line : m_lines) {
        const CSystem& first = *line.bars.front();
        const int room = m_part.GetPageTemplates().GetPageTemplate(line.pageNumber).GetPrintableWidth() -
                         first.GetParam(BarParam::LeftIndent) - first.GetParam(BarParam::RightIndent);
        const std::vector<int> widths = JustifyBars(line.demands, {room, true, &line == &m_lines.back()});
        for (std::size_t index = 0; index < widths.size(); ++index)
            line.bars[index]->ChangeWidth(transaction, widths[index]);
    }
}

void ChangePageTemplates(CUndoTransaction& transaction, CPart& part, const CPartPageTemplates& templates,
                         bool keepLines)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    CLineLayoutKeeper keeper(part);
    if (keepLines)
        keeper.Capture();
    transaction.Do<COpPartPageTemplates>(part, templates);
    keeper.Restore(transaction);
}

} // namespace notavio
