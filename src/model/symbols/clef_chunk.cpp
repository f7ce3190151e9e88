#include "model/symbols/clef_chunk.h"

#include "model/drawing/score_draw_context.h"
#include "model/operations/sign_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/paste_context.h"
#include "model/symbols/symbol_helpers.h"

namespace notavio {
namespace {

struct TClefRow {
    ClefKind glyph;
    int drawnAtStep;
    int middleC; // A position word without a staff.
    Tool tool;
};

constexpr TClefRow kClefs[] = {
    {ClefKind::Treble, 2, kBottomLine - 2, Tool::TrebleClef},
    {ClefKind::Bass, 6, kBottomLine + 10, Tool::BassClef},
    {ClefKind::Alto, 2, kBottomLine + 2, Tool::MezzoSopranoClef},
    {ClefKind::Alto, 4, kBottomLine + 4, Tool::AltoClef},
    {ClefKind::Alto, 6, kBottomLine + 6, Tool::TenorClef},
    {ClefKind::TrebleOctaveUp, 2, kBottomLine - 9, Tool::TrebleClefOctaveUp},
    {ClefKind::TrebleOctaveDown, 2, kBottomLine + 5, Tool::TrebleClefOctaveDown},
    {ClefKind::BassOctaveUp, 6, kBottomLine + 3, Tool::BassClefOctaveUp},
    {ClefKind::BassOctaveDown, 6, kBottomLine + 17, Tool::BassClefOctaveDown},
    {ClefKind::Percussion, 4, 0, Tool::PercussionClef},
    {ClefKind::Tablature, 6, 0, Tool::TrebleClef},
};

ClefKind OrTreble(ClefKind kind)
{
    return kind >= ClefKind::Treble && kind <= ClefKind::Tablature ? kind : ClefKind::Treble;
}

const TClefRow& GetRow(ClefKind kind)
{
    return kClefs[static_cast<int>(OrTreble(kind)) - static_cast<int>(ClefKind::Treble)];
}

} // namespace

CClefChunk::CClefChunk(ObjectId id, ClefKind kind) : CMeasureChunk(id, tag::kClef), m_kind(OrTreble(kind)) {}

CClefChunk* CClefChunk::Create(CUndoTransaction& transaction, CMeasure& measure, int x, ClefKind kind)
{
    return InsertNewSymbol<CClefChunk>(transaction, measure, x, kind);
}

void CClefChunk::SetKind(ClefKind kind)
{
    m_kind = OrTreble(kind);
}

void CClefChunk::ChangeKind(CUndoTransaction& transaction, ClefKind kind)
{
    transaction.Do<COpClefChg>(*this, kind);
}

int CClefChunk::GetPitchStep(ClefKind kind, int position)
{
    return LineOf(position) - GetRow(kind).middleC + kMiddleCPitchStep;
}

int CClefChunk::GetStaffPosition(ClefKind kind, int letter, int octave)
{
    return GetRow(kind).middleC + (octave - kMiddleCOctave) * kLettersPerOctave + letter % kLettersPerOctave;
}

// A clef may not pass a note, whose pitch would change, nor another clef.
bool CClefChunk::CanMoveTo(int x, int* allowed) const
{
    const CMeasure* measure = GetMeasure();
    if (!measure || x == GetPosition())
        return true;
    const int gap = measure->GetEndPaddingFraction() * 5 / 4;
    int limit = x;
    for (const KindTag kind : {tag::kVerticalEvent, tag::kClef}) {
        if (x > GetPosition()) {
            if (const CMeasureChunk* next = measure->FindNextChunk(this, kind))
                limit = std::min(limit, std::max(GetPosition(), next->GetPosition() - gap));
        } else if (const CMeasureChunk* previous = measure->FindPrevChunk(this, kind)) {
            limit = std::max(limit, std::min(GetPosition(), previous->GetPosition() + gap));
        }
    }
    if (limit != x && allowed)
        *allowed = limit;
    return limit == x;
}

bool CClefChunk::SetPositionUndoable(CUndoTransaction& transaction, int x)
{
    // A change of clef never turns into the measure's starting clef.
    return CMeasureChunk::SetPositionUndoable(transaction, GetPosition() == 0 ? x : std::max(1, x));
}

bool CClefChunk::Delete(CUndoTransaction& transaction, const CGraphicItem* /*item*/)
{
    return DeleteSymbol(transaction, *this, "Delete clef");
}

CMeasureChunk* CClefChunk::PasteTo(CMeasure& target, const TPasteContext& context, int xOffset) const
{
    return context.CopiesBarAttributes() ? CMeasureChunk::PasteTo(target, context, xOffset) : nullptr;
}

void CClefChunk::CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at)
{
    const bool inHeader = (at.flags & item_flag::kLineStartSign) != 0;
    if (!inHeader && GetPosition() == 0 && (at.flags & item_flag::kInFirstMeasure))
        return;
    const int x = inHeader ? at.x : at.x + GetDisplayX();
    AddStaffHighItem(pool, *this, x, GetClefWidth(at.lineSpacing, !inHeader), at.flags);
}

void CClefChunk::CreateHandles(CEditHandlePool& pool, const CGraphicItem& item)
{
    if (!(item.flags & item_flag::kLineStartSign))
        pool.Add(item, item.value, ToFine(OnStaff(kMiddleLine)), HandleKind::Horizontal, handle_role::kHorizontal);
}

void CClefChunk::Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool /*all*/) const
{
    const CSymbolStyle style(context, flags);
    const TClefRow& row = GetRow(m_kind);
    context.DrawClef(static_cast<int>(row.glyph), item.left, PositionOfStep(row.drawnAtStep),
                     !(item.flags & item_flag::kLineStartSign));
}

bool CClefChunk::MatchesFilter(const CGraphicItem& /*item*/, const TEditFilter& filter) const
{
    const bool isOwnTool = filter.UsesToolIn(Tool::TrebleClef, Tool::BassClefOctaveDown);
    return IsPitched(m_kind) &&
           (filter.forced || (filter.IsIn(EditMode::Insert) && isOwnTool) || filter.Deletes(isOwnTool) ||
            filter.IsIn(EditMode::Select) || filter.TogglesVisibility());
}

Tool CClefChunk::GetToolId() const
{
    return GetRow(m_kind).tool;
}

void CClefChunk::Read(CENFReadStream& stream)
{
    CMeasureChunk::Read(stream);
    m_kind = stream.ReadEnum(1, ClefKind::Treble, ClefKind::Tablature, "clef kind");
    SetHidden(stream.ReadBool());
}

void CClefChunk::WriteBody(CENFWriteStream& stream) const
{
    CMeasureChunk::WriteBody(stream);
    stream.WriteEnum(m_kind, 1);
    stream.WriteBool(IsHidden());
}

} // namespace notavio
