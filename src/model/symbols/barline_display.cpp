// How a barline is shown and dragged. It has an item on every row of its line, so that it can be hit anywhere, but
// is drawn only once, through all rows.

#include "base/settings/settings.h"
#include "model/drawing/score_draw_context.h"
#include "model/layout/score_line.h"
#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/score.h"
#include "model/score/system.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"

namespace notavio {
namespace {

// The roles of a barline's handle.
constexpr int kStretchesLine = 2;
constexpr int kResizesRightBar = 3;
constexpr int kResizesBothBars = 4;

} // namespace

CScoreLine* CBarlineChunk::FindLineStart() const
{
    const CSystem* bar = GetRightBar();
    if (!bar)
        return nullptr;
    // Items exist only for the lines on view, but every measure that is shown knows its row.
    for (const CMeasure* measure : bar->GetMeasures()) {
        if (const CLineStaff* row = measure->GetRow())
            return row->GetLine()->GetFirstBar() == bar ? row->GetLine() : nullptr;
    }
    return nullptr;
}

void CBarlineChunk::CreateGraphicItem(CGraphicItemPool& pool, const TItemPlacement& at)
{
    const CLineStaff* row = pool.GetRow();
    // At least two spaces high, so that it can be hit on a staff of one line.
    const int top = std::max(row ? row->GetTopStep() : kTopLine, kMiddleLine + 2);
    const int bottom = std::min(row ? row->GetBottomStep() : kBottomLine, kMiddleLine - 2);
    const int reach = at.lineSpacing / (m_type == BarlineType::Single ? 2 : 1);
    pool.Add(*this, at.x - reach, ToFine(OnStaff(top)), at.x + reach, ToFine(OnStaff(bottom)), at.x).flags = at.flags;
}

void CBarlineChunk::CreateJumpItems(CGraphicItemPool& pool, const TItemPlacement& at)
{
    for (const auto& jump : m_jumps) {
        if (at.showHidden || !jump->IsHidden())
            jump->CreateGraphicItem(pool, at);
    }
}

void CBarlineChunk::CreateHandles(CEditHandlePool& pool, const CGraphicItem& item)
{
    if (item.flags & (item_flag::kStartsLine | item_flag::kLineStartRepeat))
        return;
    const int role = item.flags & item_flag::kEndsLine ? kStretchesLine : kResizesBothBars;
    pool.Add(item, item.value, ToFine(OnStaff(kTopLine)), HandleKind::Horizontal, role).movesFinely = true;
}

void CBarlineChunk::Move(const CEditHandle& handle, int x, int /*y*/, CUndoTransaction& transaction)
{
    const CGraphicItem* item = FindGraphicItemOnRow(handle.GetRow());
    CSystem* left = GetLeftBar();
    CSystem* right = GetRightBar();
    if (!item || !left)
        return;
    const int travel = x - item->value;
    CScoreLine& line = *item->GetRow()->GetLine();

    const CUndoGroup group(transaction, kUntitledEdit);
    line.SpreadLayout(transaction);
    const int distance = right ? std::clamp(travel, 1 - left->GetWidth(), right->GetWidth() - 1) : travel;
    if (handle.role == kStretchesLine) {
        line.StretchBars(transaction, distance);
    } else if (right) {
        if (handle.role != kResizesRightBar)
            left->ChangeWidth(transaction, left->GetWidth() + distance);
        right->ChangeWidth(transaction, right->GetWidth() - distance);
    }
    GetScore()->ChangeParam(transaction, ScoreParam::RecognizedLayout, 0);
}

bool CBarlineChunk::ShowsBarNumber(bool atLineStart, bool atLineEnd) const
{
    const IPropertiesOwner& properties = GetDocumentProperties();
    const setting::MeasureNumbers numbers = properties.Get(setting::kMeasureNumbers);
    if (numbers == setting::MeasureNumbers::None || (numbers == setting::MeasureNumbers::EveryStaff && !atLineStart))
        return false;
    return GetBarNumber() > 0 && !atLineEnd && m_endingMask == 0 &&
           (GetLeftBar() || properties.Get(setting::kNumberFirstMeasure));
}

namespace {

// In fine units: the top of the notes on both sides of a barline, which its number has to clear.
int GetTopNextToBarline(const CLineStaff& row, const CSystem* left, const CSystem* right)
{
    int top = INT_MIN;
    for (const CMeasure* measure : row.GetMeasures()) {
        const bool isLeft = measure->GetSystem() == left;
        if (!isLeft && measure->GetSystem() != right)
            continue;
        const std::vector<CVerticalEventChunk*> events = measure->GetVerticalEvents();
        if (!events.empty())
            top = std::max(top, (isLeft ? events.back() : events.front())->GetTop());
    }
    return top;
}

} // namespace

void CBarlineChunk::Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool all) const
{
    const CScoreLine& line = *item.GetRow()->GetLine();
    if (!all && item.GetRow() != line.GetLastRow())
        return;
    const bool isRepeatAfterHeader = (item.flags & item_flag::kLineStartRepeat) != 0;
    const bool atLineStart = !isRepeatAfterHeader && GetRightBar() == line.GetFirstBar();
    const bool atLineEnd = GetLeftBar() == line.GetLastBar();
    const BarlineType type = isRepeatAfterHeader ? BarlineType::LeftRepeat : m_type;

    const RowKey selectedRow = context.GetSelectedStaffKey();
    {
        const CSymbolStyle style(context, flags | kDrawActiveStaff);
        context.SelectStaff(line.GetFirstRow());
        context.DrawBarline(item.value, static_cast<int>(type), atLineStart, atLineEnd);

        const CLineStaff* numberRow = line.GetFirstMainRow() ? line.GetFirstMainRow() : line.GetFirstRow();
        context.SelectStaff(numberRow);
        if (!isRepeatAfterHeader && ShowsBarNumber(atLineStart, atLineEnd)) {
            context.DrawBarlineText(
                item.value, GetBarNumber(),
                GetTopNextToBarline(*numberRow, atLineStart ? nullptr : GetLeftBar(), GetRightBar()));
        }
        // Where a repeat sign follows the header of the line, the bracket starts there.
        const std::uint32_t endings = atLineStart && IsLeftRepeat(m_type) ? 0 : m_endingMask;
        context.DrawEndingBracket(item.value, atLineStart, atLineEnd, endings, m_endsEnding && !isRepeatAfterHeader);
    }
    context.SelectStaff(selectedRow);

    for (const CJumpChunk* jump : all ? GetJumps() : std::vector<CJumpChunk*>())
        jump->DrawGraphicItems(context, nullptr, flags);
}

bool CBarlineChunk::MatchesFilter(const CGraphicItem& /*item*/, const TEditFilter& filter) const
{
    if (filter.forced)
        return true;
    if (filter.Deletes(filter.UsesToolIn(Tool::Barline, Tool::DoubleRepeat)))
        return GetLeftBar() && GetRightBar();
    if (filter.Deletes(filter.UsesTool(Tool::EndingStart)))
        return m_endingMask != 0;
    if (filter.Deletes(filter.UsesTool(Tool::EndingEnd)))
        return m_endsEnding;
    const bool goesOnBarline =
        filter.UsesToolIn(Tool::Barline, Tool::ToCoda) || filter.UsesTool(Tool::DaCapo, Tool::DalSegno);
    return (filter.IsIn(EditMode::Insert) && goesOnBarline) ||
           filter.IsIn(EditMode::Paste, EditMode::PasteReplace, EditMode::Properties) || filter.TogglesVisibility();
}

Tool CBarlineChunk::GetToolId() const
{
    if (m_type > BarlineType::DoubleRepeat)
        return Tool::LeftRepeat;
    return ToolAfter(Tool::Barline, static_cast<int>(m_type) - static_cast<int>(BarlineType::Single));
}

} // namespace notavio
