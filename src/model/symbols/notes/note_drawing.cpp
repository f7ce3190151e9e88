// A note on the screen: its display items, its handle and the tools that pick it.
#include "model/symbols/notes/note_chunk.h"

#include "model/drawing/score_draw_context.h"
#include "model/layout/line_staff.h"
#include "model/operations/note_operations.h"
#include "model/score/measure.h"

namespace notavio {

namespace {

constexpr int kPitchHandle = 6;
constexpr int kAccidentalReach = 3 * kFinePerStep;

bool IsAccidentalItem(const CGraphicItem& item)
{
    return (item.flags & CNoteChunk::kAccidentalItem) != 0;
}

} // namespace

void CNoteChunk::BuildGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at, int stemX)
{
    const int headWidth = HeadWidth(at.lineSpacing, IsGrace());
    const int y = ToFine(m_position);
    const int farSide = m_leftOfStem ? stemX - headWidth : stemX + headWidth;
    pool.Add(*this, stemX, y - kFinePerStep, farSide, y + kFinePerStep, stemX).crossesRows = true;
    if (m_accidental.sign == Accidental::None)
        return;
    const int right = at.x + GetVerticalEvent()->GetDisplayX() - m_accidentalColumn * headWidth / 4;
    pool.Add(*this, right - headWidth, y - kAccidentalReach, right, y + kAccidentalReach, right).flags =
        kAccidentalItem;
}

void CNoteChunk::Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool) const
{
    const CSymbolStyle style(context, flags, GetVoice());
    if (IsAccidentalItem(item) && IsGrace())
        context.DrawNoteShapeGlyph(item.value, m_position, m_accidental.GetCode());
    else if (IsAccidentalItem(item))
        context.DrawNoteAccidental(item.value, m_position, m_accidental.GetCode());
    else if (IsGrace())
        context.DrawNoteMark(item.value, m_position, m_leftOfStem);
    else
        context.DrawNoteHead(item.value, GetStem()->GetDurationCode(), m_position, m_leftOfStem,
                             static_cast<int>(m_headShape));
}

void CNoteChunk::CreateHandles(CEditHandlePool& pool, const CGraphicItem& item)
{
    if (!IsAccidentalItem(item))
        pool.Add(item, (item.left + item.right) / 2, ToFine(m_position), HandleKind::Vertical, kPitchHandle);
}

void CNoteChunk::Move(const CEditHandle& handle, int, int y, CUndoTransaction& transaction)
{
    if (handle.role != kPitchHandle)
        return;
    const int position = FromFine(y);
    if (!IsSelected() || !handle.GetRow()) {
        SetPitch(transaction, position);
        return;
    }
    const CUndoGroup group(transaction, kUntitledEdit);
    const int steps = LineOf(position) - LineOf(m_position);
    const int staves = StaffIndexOf(StaffOf(position)) - StaffIndexOf(StaffOf(m_position));
    for (const CMeasure* measure : handle.GetRow()->GetMeasures())
        for (CVerticalEventChunk* event : measure->GetVerticalEvents())
            event->MoveSelectedVertically(transaction, steps, staves);
}

bool CNoteChunk::MatchesFilter(const CGraphicItem& item, const TEditFilter& filter) const
{
    const bool accidentalTool = filter.UsesToolIn(Tool::Sharp, Tool::Natural);
    const bool hasToolsLink = (filter.tool == Tool::Tie && GetLinkedObject(NoteLink::TieOut)) ||
                              (filter.tool == Tool::Glissando && GetLinkedObject(NoteLink::GlissandoOut));
    if (filter.forced || filter.IsIn(EditMode::Properties) || filter.TogglesVisibility())
        return true;
    if (filter.IsIn(EditMode::Insert))
        return accidentalTool || hasToolsLink || (filter.tool == Tool::Tie && FindTieTarget()) ||
               (filter.tool == Tool::Glissando && FindGlissTarget()) ||
               (filter.tool == Tool::Arpeggio && !GetVerticalEvent()->GetArpeggio());
    return filter.IsIn(EditMode::Delete) && (accidentalTool || hasToolsLink || filter.tool == Tool::Cluster ||
                                             (filter.tool == Tool::None && IsAccidentalItem(item)));
}

Tool CNoteChunk::GetToolId() const
{
    return GetOwner() ? GetStem()->GetToolId() : Tool::None;
}

std::vector<Tool> CNoteChunk::GetExtraToolIds() const
{
    std::vector<Tool> tools = GetOwner() ? GetStem()->GetExtraToolIds() : std::vector<Tool>{};
    if (std::ranges::find(tools, GetHeadShapeTool()) == tools.end())
        tools.push_back(GetHeadShapeTool());
    return tools;
}

Tool CNoteChunk::GetItemToolId(const CGraphicItem& item) const
{
    switch (IsAccidentalItem(item) ? m_accidental.sign : Accidental::None) {
    case Accidental::Natural: return Tool::Natural;
    case Accidental::Flat: return Tool::Flat;
    case Accidental::DoubleFlat: return Tool::DoubleFlat;
    case Accidental::Sharp: return Tool::Sharp;
    case Accidental::DoubleSharp: return Tool::DoubleSharp;
    default: return GetToolId();
    }
}

std::vector<Tool> CNoteChunk::GetItemExtraToolIds(const CGraphicItem& item) const
{
    if (!IsAccidentalItem(item))
        return GetExtraToolIds();
    return m_accidental.inParentheses ? std::vector{Tool::Parenthesis} : std::vector<Tool>{};
}

Tool CNoteChunk::GetHeadShapeTool() const
{
    return ToolAfter(Tool::HeadShape0, static_cast<int>(m_headShape));
}

} // namespace notavio
