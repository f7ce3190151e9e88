#include "model/symbols/jump_chunk.h"

#include "model/drawing/score_draw_context.h"
#include "model/operations/sign_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/symbols/symbol_helpers.h"

namespace notavio {
namespace {

constexpr int kHeightAbove = 4 * kFinePerStep;
constexpr int kDepthBelow = kFinePerStep;

// What a symbol keeps to when its barline ends one line and starts the next.
enum class KeepsTo { OldLine, NewLine, Both };

struct TJumpRow {
    Tool tool;
    KeepsTo keepsTo;
    int reachLeft; // In line spaces.
    int reachRight;
};

constexpr TJumpRow kJumps[] = {
    {Tool::DaCapoAlCoda, KeepsTo::OldLine, 9, 1},   {Tool::DalSegnoAlCoda, KeepsTo::OldLine, 9, 1},
    {Tool::DaCapoAlFine, KeepsTo::OldLine, 9, 1},   {Tool::DaCapoAlSegno, KeepsTo::OldLine, 9, 1},
    {Tool::Fine, KeepsTo::OldLine, 2, 2},           {Tool::Segno, KeepsTo::NewLine, 1, 1},
    {Tool::DalSegnoAlFine, KeepsTo::OldLine, 9, 1}, {Tool::Coda, KeepsTo::NewLine, 1, 1},
    {Tool::ToCoda, KeepsTo::OldLine, 7, 3},         {Tool::RepeatLastMeasure, KeepsTo::Both, 1, 1},
    {Tool::DaCapo, KeepsTo::OldLine, 2, 2},         {Tool::DalSegno, KeepsTo::OldLine, 2, 2},
};

const TJumpRow& GetRow(JumpKind kind)
{
    return kJumps[static_cast<int>(kind) - static_cast<int>(JumpKind::DaCapoAlCoda)];
}

} // namespace

CJumpChunk::CJumpChunk(ObjectId id, JumpKind kind)
    : CChunk(id, tag::kJump),
      m_kind(kind >= JumpKind::DaCapoAlCoda && kind <= JumpKind::DalSegno ? kind : JumpKind::Segno)
{
}

CJumpChunk* CJumpChunk::Create(CUndoTransaction& transaction, CBarlineChunk& barline, JumpKind kind)
{
    const CUndoGroup group(transaction, "Insert jump symbol");
    return transaction.Insert<COpJumpSymbolIns>(barline, std::make_unique<CJumpChunk>(transaction.NewObjectId(), kind));
}

CBarlineChunk* CJumpChunk::GetBarline() const
{
    return static_cast<CBarlineChunk*>(GetOwner());
}

void CJumpChunk::ChangePosition(CUndoTransaction& transaction, const TJumpPlace& place)
{
    transaction.Do<COpJumpSymbolPos>(*this, place);
}

CJumpChunk* CJumpChunk::CopyToBarline(CBarlineChunk& target, CUndoTransaction& transaction) const
{
    const CUndoGroup group(transaction, "Insert jump symbol");
    CJumpChunk* copy = Create(transaction, target, m_kind);
    if (copy)
        copy->Hide(transaction, IsHidden());
    return copy;
}

bool CJumpChunk::Delete(CUndoTransaction& transaction, const CGraphicItem* /*item*/)
{
    return DeleteSymbol(transaction, *this, "Delete jump symbol");
}

void CJumpChunk::ListAffectedMeasures(std::vector<CMeasure*>& measures) const
{
    if (const CBarlineChunk* barline = GetBarline())
        barline->ListAffectedMeasures(measures);
}

void CJumpChunk::CreateGraphicItem(CGraphicItemPool& pool, const TItemPlacement& at)
{
    const TJumpRow& row = GetRow(m_kind);
    // The first and the last barline of a part stand on one line only.
    if (row.keepsTo == KeepsTo::OldLine && (at.flags & item_flag::kStartsLine) && GetBarline()->GetLeftBar())
        return;
    if (row.keepsTo == KeepsTo::NewLine && (at.flags & item_flag::kEndsLine) && GetBarline()->GetRightBar())
        return;
    const int x = at.x + m_place.xOffset;
    pool.Add(*this, x - row.reachLeft * at.lineSpacing, m_place.y + kHeightAbove, x + row.reachRight * at.lineSpacing,
             m_place.y - kDepthBelow, x);
}

void CJumpChunk::CreateHandles(CEditHandlePool& pool, const CGraphicItem& item)
{
    pool.Add(item, item.value, m_place.y, HandleKind::Free, handle_role::kSimplePosition).movesFinely = true;
}

void CJumpChunk::Move(const CEditHandle& handle, int x, int y, CUndoTransaction& transaction)
{
    // Measured from the barline, which stays put during a drag whether or not the handle is made anew.
    if (const CGraphicItem* barline = GetBarline()->FindGraphicItemOnRow(handle.GetRow()))
        ChangePosition(transaction, {x - barline->value, y});
}

void CJumpChunk::Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool /*all*/) const
{
    const CSymbolStyle style(context, flags);
    context.DrawJumpMark(item.value, m_place.y, static_cast<int>(m_kind));
}

bool CJumpChunk::MatchesFilter(const CGraphicItem& /*item*/, const TEditFilter& filter) const
{
    const bool isOwnTool = filter.UsesToolIn(Tool::DaCapoAlCoda, Tool::Segno) ||
                           filter.UsesToolIn(Tool::DalSegnoAlFine, Tool::ToCoda) ||
                           filter.UsesTool(Tool::DaCapo, Tool::DalSegno);
    return filter.forced || filter.Deletes(isOwnTool) || filter.TogglesVisibility();
}

Tool CJumpChunk::GetToolId() const
{
    return GetRow(m_kind).tool;
}

void CJumpChunk::Read(CENFReadStream& stream)
{
    m_kind = stream.ReadEnum(1, JumpKind::DaCapoAlCoda, JumpKind::DalSegno, "kind of jump");
    stream.ReadOwner(*this);
    m_place.xOffset = stream.ReadDistance();
    m_place.y = stream.ReadFinePosition();
    SetHidden(stream.ReadBool());
}

void CJumpChunk::WriteBody(CENFWriteStream& stream) const
{
    stream.WriteEnum(m_kind, 1);
    stream.WriteLink(GetOwner());
    stream.WriteI32(m_place.xOffset);
    stream.WriteI32(m_place.y);
    stream.WriteBool(IsHidden());
}

} // namespace notavio
