#include "model/symbols/notes/rest_chunk.h"

#include "model/drawing/score_draw_context.h"
#include "model/operations/note_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/measure.h"
#include "model/score/paste_context.h"

namespace notavio {

namespace {

constexpr int kHeightHandle = 6;
constexpr int kTablatureRhythmSteps = 5;

// Widths are in quarters of a head width, the rest in steps from the rest's own position.
struct TRestShape {
    int width;
    int top;
    int bottom;
    int dotStep;
};

constexpr TRestShape kShapes[] = {
    {6, 2, -2, 1}, {8, 2, 0, 1},  {8, 2, 0, 1},  {4, 3, -2, 1}, {4, 2, -2, 1},
    {4, 2, -3, 1}, {6, 4, -3, 3}, {6, 4, -3, 3}, {6, 4, -5, 3},
};

const TRestShape& ShapeOf(NoteValue value)
{
    return kShapes[DurationCode(value) - 1];
}

bool IsFermataItem(const CGraphicItem* item)
{
    return item && (item->flags & (item_flag::kMarksAbove | item_flag::kMarksBelow)) != 0;
}

} // namespace

CRestChunk::CRestChunk(ObjectId id, NoteValue value, int dots) : CDurationChunk(id, tag::kRest, value, dots) {}

CRestChunk* CRestChunk::Create(CUndoTransaction& transaction, CVerticalEventChunk& event, int voice, NoteValue value,
                               int dots)
{
    auto rest = std::make_unique<CRestChunk>(transaction.NewObjectId(), value, dots);
    rest->SetVoiceRaw(voice);
    return transaction.Insert<COpStemIns>(event, std::move(rest));
}

void CRestChunk::SetBasePitch(int position)
{
    m_basePitch = OnStaff(position, StaffOf(position));
}

void CRestChunk::ChangeBasePitch(CUndoTransaction& transaction, int position)
{
    transaction.Do<COpRestBasePitch>(*this, OnStaff(position, StaffOf(position)));
}

int CRestChunk::GetRightExtent() const
{
    return GetColumnOffset() + ShapeOf(GetValue()).width;
}

int CRestChunk::GetTop() const
{
    return ToFine(GetShownPitch() + ShapeOf(GetValue()).top);
}

int CRestChunk::GetBottom() const
{
    return ToFine(GetShownPitch() + ShapeOf(GetValue()).bottom);
}

void CRestChunk::MoveVertically(CUndoTransaction& transaction, int steps, int)
{
    ChangeBasePitch(transaction, m_basePitch + steps);
}

CDurationChunk* CRestChunk::CopyTo(CVerticalEventChunk& target, int voice, const TPasteContext& context) const
{
    auto copy = std::make_unique<CRestChunk>(context.transaction.NewObjectId(), GetValue(), GetDots());
    copy->TakeAttributesOf(*this, voice);
    copy->m_basePitch = m_basePitch;
    return FinishCopy(context.transaction.Insert<COpStemIns>(target, std::move(copy)), context);
}

bool CRestChunk::Delete(CUndoTransaction& transaction, const CGraphicItem* item)
{
    const CUndoGroup group(transaction, IsFermataItem(item) ? "Delete articulation" : "Delete rest");
    if (!IsFermataItem(item))
        return transaction.Remove<COpStemDel>(*this);
    ChangeFermata(transaction, MarkSide::None);
    return true;
}

CGraphicItem& CRestChunk::CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at)
{
    if (IsOnTablatureStaff())
        return CreateTablatureItem(pool, at);

    const int headWidth = HeadWidth(at.lineSpacing);
    int left = at.x + GetHeadX() + GetColumnOffset() * headWidth / 4;
    // A whole rest on its own is centred on its event.
    if (GetValue() == NoteValue::Whole && GetVerticalEvent()->CountVoices() == 1)
        left -= headWidth;
    const int right = left + ShapeOf(GetValue()).width * headWidth / 4;
    CGraphicItem& item = pool.Add(*this, left, GetBottom(), right, GetTop(), left);

    constexpr int kNear = 2 * kFinePerStep;
    constexpr int kFar = 6 * kFinePerStep;
    if (GetFermata() == MarkSide::Above)
        pool.Add(*this, left, GetTop() + kNear, right, GetTop() + kFar, left).flags = item_flag::kMarksAbove;
    else if (GetFermata() == MarkSide::Below)
        pool.Add(*this, left, GetBottom() - kFar, right, GetBottom() - kNear, left).flags = item_flag::kMarksBelow;
    return item;
}

CGraphicItem& CRestChunk::CreateTablatureItem(CGraphicItemPool& pool, const TItemPlacement& at)
{
    const int x = at.x + GetHeadX();
    const int halfWidth = HeadWidth(at.lineSpacing) / 2;
    const bool above = GetVoice() == 0;
    const int bottom = GetMeasure()->GetBottomLine() - (above ? 0 : kTablatureRhythmSteps);
    const int top = GetMeasure()->GetTopLine() + (above ? kTablatureRhythmSteps : 0);
    return pool.Add(*this, x - halfWidth, ToFine(OnStaff(bottom)), x + halfWidth, ToFine(OnStaff(top)), x);
}

void CRestChunk::Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool) const
{
    if (IsFermataItem(&item))
        return;
    if (IsOnTablatureStaff()) {
        if (const auto rhythmFlags = TablatureRhythmFlags(context, flags)) {
            const CSymbolStyle style(context, *rhythmFlags, GetVoice());
            context.DrawTabRest(item.left, GetDurationCode(), GetDots(), GetVoice() == 0);
        }
        return;
    }

    const CSymbolStyle style(context, flags, GetVoice());
    const int lineSpacing = item.GetRowY();
    const int glyphWidth = static_cast<int>(GetGlyphMetrics(GetRestGlyph(GetDurationCode())).Width() * lineSpacing);
    // The glyphs of long rests are narrower than the room they get.
    const bool isCentred = GetValue() == NoteValue::Whole && GetVerticalEvent()->CountVoices() == 1;
    const int left = isCentred ? (item.left + item.right - glyphWidth) / 2 : item.left;
    context.DrawRest(left, GetDurationCode(), GetShownPitch());
    if (GetDots() > 0) {
        const int dotStep = (GetShownPitch() + ShapeOf(GetValue()).dotStep) | 1;
        context.DrawDots(left + glyphWidth + lineSpacing / 2, GetDots(), {&dotStep, 1});
    }
    if (GetFermata() != MarkSide::None)
        context.DrawArticulations(left + glyphWidth / 2, FromFine(GetTop()) + 2, FromFine(GetBottom()) - 4, nullptr,
                                  static_cast<int>(GetFermata()));
}

void CRestChunk::CreateHandles(CEditHandlePool& pool, const CGraphicItem& item)
{
    if (!IsOnTablatureStaff() && !IsFermataItem(&item))
        pool.Add(item, (item.left + item.right) / 2, ToFine(GetShownPitch()), HandleKind::Vertical, kHeightHandle);
}

void CRestChunk::Move(const CEditHandle& handle, int, int y, CUndoTransaction& transaction)
{
    if (handle.role == kHeightHandle)
        ChangeBasePitch(transaction, FromFine(y));
}

bool CRestChunk::MatchesFilter(const CGraphicItem&, const TEditFilter& filter) const
{
    const bool restTool = filter.UsesToolIn(Tool::RestDoubleWhole, Tool::Rest128th);
    const bool dotTool = filter.UsesTool(Tool::Dot, Tool::DoubleDot);
    const bool changesRest = (restTool && filter.tool != GetToolId()) || (dotTool && GetDots() < kMaxDots) ||
                             filter.UsesTool(Tool::Fermata, Tool::Septuplet) ||
                             filter.UsesToolIn(Tool::Duplet, Tool::CustomTuplet);
    const bool hasFermata = filter.tool == Tool::Fermata && GetFermata() != MarkSide::None;
    return filter.forced || (filter.IsIn(EditMode::Insert) && changesRest) ||
           filter.Deletes(restTool || (dotTool && GetDots() > 0) || hasFermata) ||
           filter.IsIn(EditMode::Select, EditMode::ChangeVoice, EditMode::Properties) || filter.TogglesVisibility();
}

Tool CRestChunk::GetToolId() const
{
    return ToolAfter(Tool::RestDoubleWhole, GetDurationCode() - 1);
}

std::vector<Tool> CRestChunk::GetExtraToolIds() const
{
    return GetDots() > 0 ? std::vector{GetDotTool()} : std::vector<Tool>{};
}

Tool CRestChunk::GetItemToolId(const CGraphicItem& item) const
{
    return IsFermataItem(&item) ? Tool::Fermata : GetToolId();
}

void CRestChunk::Read(CENFReadStream& stream)
{
    CDurationChunk::Read(stream);
    SetBasePitch(stream.ReadI32());
}

void CRestChunk::WriteBody(CENFWriteStream& stream) const
{
    CDurationChunk::WriteBody(stream);
    stream.WriteI32(m_basePitch);
}

} // namespace notavio
