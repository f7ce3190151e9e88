// A vertical event on the screen: the column through which it is picked and dragged sideways.
#include "model/symbols/notes/vertical_event_chunk.h"

#include "model/drawing/draw_flags.h"
#include "model/score/measure.h"
#include "model/symbols/notes/arpeggio_chunk.h"

namespace notavio {

namespace {

constexpr int kHandleSteps = 10; // Beyond the outer lines.

} // namespace

void CVerticalEventChunk::CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at)
{
    LayoutVoices();
    const int x = at.x + GetDisplayX();
    CGraphicItem& column = pool.Add(*this, x, 0, x, ToFine(OnStaff(kLineMask, StaffSelector::Above)), x);
    for (CDurationChunk* member : GetMembers()) {
        if (member->IsHidden() && !at.showHidden)
            continue;
        const CGraphicItem& item = member->CreateGraphicItems(pool, at);
        column.left = std::min(column.left, item.left);
        column.right = std::max(column.right, item.right);
    }
    if (m_arpeggio && (!m_arpeggio->IsHidden() || at.showHidden))
        m_arpeggio->CreateGraphicItem(pool, at);
    column.right = std::max(column.right + 1, column.left + HeadWidth(at.lineSpacing, m_grace));
    --column.left;
}

void CVerticalEventChunk::Draw(CScoreDrawContext& context, const CGraphicItem&, unsigned flags, bool all) const
{
    if (!all)
        return;
    if ((flags & kDrawHighlighted) != 0)
        flags |= kDrawHighlightedEvent;
    for (const CDurationChunk* member : GetMembers())
        if (const CGraphicItem* item = member->GetFirstGraphicItem())
            item->Draw(context, flags, true);
}

void CVerticalEventChunk::CreateHandles(CEditHandlePool& pool, const CGraphicItem& item)
{
    const auto addAt = [&](int line) -> CEditHandle& {
        return pool.Add(item, item.value, ToFine(OnStaff(line)), HandleKind::Horizontal, handle_role::kHorizontal);
    };
    CEditHandle& upper = addAt(kTopLine + kHandleSteps);
    upper.Pair(addAt(kBottomLine - kHandleSteps));
}

bool CVerticalEventChunk::MatchesFilter(const CGraphicItem&, const TEditFilter& filter) const
{
    if (filter.forced)
        return false;
    if (filter.IsIn(EditMode::Paste, EditMode::PasteReplace))
        return true;
    if (!filter.IsIn(EditMode::Insert))
        return false;
    if (filter.tool == Tool::Lyric)
        return !m_grace && !GetMeasure()->IsOnOssiaStaff();
    const bool addsVoice = m_grace ? filter.UsesToolIn(Tool::NoteEighth, Tool::Note32nd)
                                   : filter.UsesToolIn(Tool::NoteDoubleWhole, Tool::Note128th) ||
                                         filter.UsesToolIn(Tool::RestDoubleWhole, Tool::Rest128th);
    return (addsVoice && CountVoices() < kVoiceCount) ||
           filter.UsesTool(Tool::Ritenuto, Tool::Accelerando, Tool::Decelerando);
}

} // namespace notavio
