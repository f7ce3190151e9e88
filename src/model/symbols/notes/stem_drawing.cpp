// A stem on the screen: its display items, its handle and the tools that pick it.
#include "model/symbols/notes/stem_chunk.h"

#include "base/settings/settings.h"
#include "model/drawing/articulation_marks.h"
#include "model/drawing/score_draw_context.h"
#include "model/score/measure.h"
#include "model/symbols/notes/beam_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"

namespace notavio {

namespace {

constexpr int kHeightHandle = 5;
constexpr int kMarkDistance = 3; // In steps from the chord.
constexpr int kVoiceLineDistance = 2 * kFinePerStep;

TArticulationMarks ToMarks(const CStemArticulations& block)
{
    const auto number = [](auto value) { return static_cast<int>(value); };
    return {.staccato = number(block.staccato),
            .accent = number(block.accent),
            .softAccent = number(block.softAccent),
            .turn = number(block.turn),
            .tenuto = number(block.tenuto),
            .mordent = number(block.mordent),
            .invertedMordent = number(block.invertedMordent),
            .bowing = number(block.bowing),
            .sforzato = number(block.suddenAccent),
            .upperAccidental = number(block.upperAccidental),
            .lowerAccidental = number(block.lowerAccidental)};
}

} // namespace

CGraphicItem& CStemChunk::CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at)
{
    // The lengths of beamed stems depend on the widths that the bars have by now.
    if (CBeamChunkData* beam = GetBeam()) {
        const CDurationChunk* previous = beam->GetPreviousMember(*this);
        if (!previous || previous->GetMeasure() != GetMeasure())
            beam->LayoutPieces();
    }

    const int headWidth = HeadWidth(at.lineSpacing, IsGrace());
    const int stemX = at.x + GetHeadX(at.lineSpacing);
    const int left = stemX - (m_hasHeadsLeft ? headWidth : 0);
    const int right = stemX + (m_hasHeadsRight || HasFlags() ? headWidth : 0);
    // A chord without a stem is still as high as its heads.
    const int margin = HasStemLine() ? 0 : kFinePerStep;
    CGraphicItem& item = pool.Add(*this, left, GetBottom() - margin, right, GetTop() + margin, stemX);
    item.crossesRows = true;
    for (const auto& note : m_notes)
        note->BuildGraphicItems(pool, at, stemX);

    if (GetFermata() == MarkSide::Above || m_articulations.HasAbove())
        pool.Add(*this, left, GetTop() + ToFine(2), right, GetTop() + ToFine(6), stemX).flags = item_flag::kMarksAbove;
    if (GetFermata() == MarkSide::Below || m_articulations.HasBelow())
        pool.Add(*this, left, GetBottom() - ToFine(5), right, GetBottom() - ToFine(1), stemX).flags =
            item_flag::kMarksBelow;
    return item;
}

void CStemChunk::Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool all) const
{
    if (SideOfItem(item) != MarkSide::None || m_notes.empty())
        return;
    DrawLedgerLines(context, item, flags);
    const CSymbolStyle style(context, flags, GetVoice());
    const NoteValue flagged = HasBeamInPlaceOfFlags() ? std::min(GetValue(), NoteValue::Quarter) : GetValue();
    context.DrawStem(item.value, DurationCode(flagged), GetLowestPosition(), GetHighestPosition(), GetStemHeight(),
                     IsGrace(), m_articulations.tremoloStrokes, HasBeamInPlaceOfFlags());
    DrawMarks(context, item);
    DrawDots(context, item);
    DrawVoiceLines(context, item, flags);
    if (all)
        for (const auto& note : m_notes)
            for (const CGraphicItem* noteItem : note->GetGraphicItems())
                noteItem->Draw(context, flags);
}

// They are part of the staff, and so take neither the colour of the voice nor that of a selection.
void CStemChunk::DrawLedgerLines(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags) const
{
    const CSymbolStyle style(context, flags & ~(kDrawSelected | kDrawHighlighted | kDrawHighlightedEvent));
    const LedgerHeads heads = !HasStemLine() ? LedgerHeads::Whole
                              : IsGrace()    ? LedgerHeads::Grace
                                             : LedgerHeads::Normal;
    const RowKey selectedRow = context.GetSelectedStaffKey();
    for (const StaffSelector staff : {StaffSelector::Own, StaffSelector::Above, StaffSelector::Below}) {
        const THeadRange left = GetHeadRange(staff, true);
        const THeadRange right = GetHeadRange(staff, false);
        if (left.IsEmpty() && right.IsEmpty())
            continue;
        const CMeasure& measure = *GetVerticalEvent()->GetMeasureFor(staff);
        const bool onOtherRow = &measure != GetMeasure() && measure.GetRow();
        if (onOtherRow)
            context.SelectStaff(measure.GetRow());
        context.DrawLedgerLines(item.value, left.lowest, left.highest, right.lowest, right.highest, heads,
                                measure.GetBottomLine(), measure.GetTopLine());
        if (onOtherRow)
            context.SelectStaff(selectedRow);
    }
}

void CStemChunk::DrawMarks(CScoreDrawContext& context, const CGraphicItem& item) const
{
    const bool hasMarks =
        m_articulations.HasAbove() || m_articulations.HasBelow() || m_articulations.bowing != Bowing::None;
    if (!hasMarks && GetFermata() == MarkSide::None)
        return;
    const int halfHead = HeadWidth(item.GetRowY(), IsGrace()) / 2;
    const TArticulationMarks marks = ToMarks(m_articulations);
    context.DrawArticulations(item.value + (IsStemDown() ? halfHead : -halfHead), FromFine(GetTop()) + kMarkDistance,
                              FromFine(GetBottom() + kFinePerStep - 1) - kMarkDistance, &marks,
                              static_cast<int>(GetFermata()));
}

// A dot stands in a space: that of its note, or the one above a note on a line.
void CStemChunk::DrawDots(CScoreDrawContext& context, const CGraphicItem& item) const
{
    if (GetDots() == 0)
        return;
    std::vector<int> steps;
    for (const auto& note : m_notes)
        if (const int space = note->GetPitch() | 1; steps.empty() || steps.back() != space)
            steps.push_back(space);
    const int lineSpacing = item.GetRowY();
    context.DrawDots(item.value + (m_hasHeadsRight ? lineSpacing : 0) + lineSpacing * 3 / 4, GetDots(), steps);
}

// Shows the way of a voice that changes staff without a beam to follow.
void CStemChunk::DrawVoiceLines(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags) const
{
    const bool above = IsOnStaffAbove();
    if (IsBeamed() || (!above && !IsOnStaffBelow()))
        return;
    const setting::LineStyle chosen = GetDocumentProperties().Get(setting::kCrossStaffVoiceLine);
    if (chosen == setting::LineStyle::None)
        return;
    const LineStyle style = chosen == setting::LineStyle::Solid    ? LineStyle::Solid
                            : chosen == setting::LineStyle::Dashed ? LineStyle::Dashed
                                                                   : LineStyle::Dotted;
    const auto edge = [](const CGraphicItem& of, bool top) {
        return top ? of.top + kVoiceLineDistance : of.bottom - kVoiceLineDistance;
    };
    const auto itemOf = [](const CDurationChunk* neighbour) {
        return neighbour && neighbour->IsOnOwnStaff() ? neighbour->GetFirstGraphicItem() : nullptr;
    };
    if (const CGraphicItem* previous = itemOf(GetMeasure()->GetPreviousInVoice(*GetVerticalEvent(), GetVoice())))
        context.DrawStemConnector(previous->right, edge(*previous, above), item.left, edge(item, !above), style,
                                  GetVoice(), flags);
    if (const CGraphicItem* next = itemOf(GetMeasure()->GetNextInVoice(*GetVerticalEvent(), GetVoice())))
        context.DrawStemConnector(item.right, edge(item, !above), next->left, edge(*next, above), style, GetVoice(),
                                  flags);
}

void CStemChunk::CreateHandles(CEditHandlePool& pool, const CGraphicItem& item)
{
    if (!IsBeamed() && HasStemLine() && SideOfItem(item) == MarkSide::None)
        pool.Add(item, item.value, GetStemEnd(), HandleKind::Vertical, kHeightHandle).movesFinely = true;
}

void CStemChunk::Move(const CEditHandle& handle, int, int y, CUndoTransaction& transaction)
{
    if (handle.role != kHeightHandle)
        return;
    if (y < ToFine(GetLowestPosition()))
        ChangeStemHeight(transaction, y - ToFine(GetLowestPosition()));
    else if (y > ToFine(GetHighestPosition()))
        ChangeStemHeight(transaction, y - ToFine(GetHighestPosition()));
}

bool CStemChunk::MatchesFilter(const CGraphicItem&, const TEditFilter& filter) const
{
    return filter.forced || filter.TogglesVisibility() ||
           (filter.IsIn(EditMode::Insert) && MatchesInsertTool(filter)) || filter.Deletes(MatchesDeleteTool(filter)) ||
           filter.IsIn(EditMode::Select, EditMode::ChangeVoice);
}

bool CStemChunk::MatchesInsertTool(const TEditFilter& filter) const
{
    if (filter.tool == Tool::MultipleTie)
        return std::ranges::any_of(m_notes, &CNoteChunk::CanAddTie);
    if (filter.UsesTool(Tool::Dot, Tool::DoubleDot))
        return GetDots() < kMaxDots;
    if (filter.UsesToolIn(Tool::LongTremolo1, Tool::LongTremolo4))
        return HasTremolo() || FindTremoloPartner();
    return filter.UsesToolIn(Tool::NoteDoubleWhole, Tool::Cluster) ||
           filter.UsesToolIn(Tool::Staccato, Tool::Tremolo4) ||
           filter.UsesToolIn(Tool::Duplet, Tool::DecrescendoText) || filter.UsesToolIn(Tool::OttavaAlta, Tool::UpBow) ||
           filter.UsesTool(Tool::Septuplet, Tool::Sforzato, Tool::Sforzando);
}

bool CStemChunk::MatchesDeleteTool(const TEditFilter& filter) const
{
    return filter.UsesToolIn(Tool::NoteDoubleWhole, Tool::Note128th) || m_articulations.HasMarkOf(filter.tool) ||
           (filter.tool == Tool::MultipleTie && HasOutgoingTie()) ||
           (filter.UsesTool(Tool::Dot, Tool::DoubleDot) && GetDots() > 0) ||
           (filter.tool == Tool::Fermata && GetFermata() != MarkSide::None) ||
           (filter.UsesToolIn(Tool::LongTremolo1, Tool::LongTremolo4) && HasTremolo());
}

std::vector<Tool> CStemChunk::GetExtraToolIds() const
{
    std::vector<Tool> tools{GetBeamTool(), IsGrace() ? Tool::GraceNote : Tool::None, GetDotTool(),
                            m_notes.size() == 1 ? m_notes.front()->GetHeadShapeTool() : Tool::None};
    std::erase(tools, Tool::None);
    return tools;
}

Tool CStemChunk::GetItemToolId(const CGraphicItem& item) const
{
    const MarkSide side = SideOfItem(item);
    if (side == MarkSide::None)
        return GetToolId();
    const bool above = side == MarkSide::Above;
    if (const Tool tool = m_articulations.GetTool(side); tool != Tool::None)
        return tool;
    if (above && m_articulations.bowing < Bowing::None)
        return m_articulations.bowing == Bowing::DownBowAbove ? Tool::DownBow : Tool::UpBow;
    if (GetFermata() == side)
        return Tool::Fermata;
    if (above && m_articulations.suddenAccent != SuddenAccent::None)
        return m_articulations.suddenAccent == SuddenAccent::Sforzato ? Tool::Sforzato : Tool::Sforzando;
    return Tool::None;
}

std::vector<Tool> CStemChunk::GetItemExtraToolIds(const CGraphicItem& item) const
{
    return SideOfItem(item) == MarkSide::None ? GetExtraToolIds() : std::vector<Tool>{};
}

} // namespace notavio
