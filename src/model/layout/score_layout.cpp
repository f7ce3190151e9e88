// The members of a score and of a part that concern their pages.

#include "model/drawing/score_draw_context.h"
#include "model/layout/part_layout.h"
#include "model/score/part.h"
#include "model/score/score.h"

namespace notavio {

CPartLayout& CPart::GetLayout()
{
    if (!m_layout)
        m_layout = std::make_shared<CPartLayout>(*this);
    return *m_layout;
}

void CPart::Reformat()
{
    if (CScore* score = GetScore())
        score->Reformat(this);
}

void CScore::Reformat(CPart* only)
{
    UpdateStale();
    const TLooksChanges changes = m_changes.TakeLayout();
    for (const auto& part : m_parts) {
        CPartLayout& layout = part->GetLayout();
        layout.NoteChanges(changes);
        // No part is left with lines that hold bars which have gone.
        if (!only || part.get() == only || changes.structure || layout.GetPageCount() == 0)
            layout.BreakLines(m_viewMode == ViewMode::Long);
    }
    TouchLayout();
}

int CScore::GetPageCount() const
{
    int count = 0;
    for (const auto& part : m_parts)
        count += part->GetLayout().GetPageCount();
    return count;
}

CScorePage* CScore::GetPage(int index) const
{
    for (const auto& part : m_parts) {
        const CPartLayout& layout = part->GetLayout();
        if (index < layout.GetPageCount())
            return layout.GetPage(index);
        index -= layout.GetPageCount();
    }
    return nullptr;
}

void CScore::LayoutPages(CScoreDrawContext& context) const
{
    context.SetDocument(&GetDocumentProperties());
    context.ResetLayout(static_cast<PageArrangement>(m_viewMode));
    for (int index = 0; const CScorePage* page = GetPage(index); ++index)
        page->RegisterLayout(context);
}

void CScore::DrawPages(CScoreDrawContext& context, const TPageDrawOptions& options) const
{
    for (int index = 0; const CScorePage* page = GetPage(index); ++index)
        page->Draw(context, options);
}

} // namespace notavio
