#include "model/symbols/simple_measure_chunk.h"

#include "base/text.h"
#include "model/drawing/score_draw_context.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/symbols/dyna_symbol_chunk.h"
#include "model/symbols/pedal_chunk.h"
#include "model/symbols/symbol_helpers.h"
#include "model/symbols/tempo_symbol_chunk.h"

namespace notavio {

CSimpleMeasureChunk::CSimpleMeasureChunk(ObjectId id, KindTag tag, int kind, TKindRange kinds, int y)
    : CMeasureSimplePosChunk(id, tag, y), m_kinds(kinds), m_kind(std::clamp(kind, kinds.first, kinds.last))
{
}

CSimpleMeasureChunk* CSimpleMeasureChunk::Create(CUndoTransaction& transaction, CMeasure& measure, KindTag tag,
                                                 int kind, int x)
{
    switch (tag) {
    case tag::kBreath: return InsertNewSymbol<CBreathChunk>(transaction, measure, x);
    case tag::kRehearsal: return InsertNewSymbol<CRehearsalChunk>(transaction, measure, x, kind);
    case tag::kExpression: return CExpressionChunk::Create(transaction, measure, x);
    case tag::kDynamics: return CDynaSymbolChunk::Create(transaction, measure, static_cast<DynamicsKind>(kind), x);
    case tag::kTempoSymbol: return CTempoSymbolChunk::Create(transaction, measure, static_cast<TempoWord>(kind), x);
    case tag::kPedal: return CPedalChunk::Create(transaction, measure, static_cast<PedalKind>(kind), x);
    default: return nullptr;
    }
}

void CSimpleMeasureChunk::ChangeUncommonName(CUndoTransaction& transaction, const std::string& text)
{
    transaction.Do<COpMeasureChunkSetUncommonName>(*this, text);
}

int CSimpleMeasureChunk::GetTextWidthOr(int width) const
{
    const std::string text = GetText();
    return text.empty() ? width : static_cast<int>(ToCodePoints(text).size());
}

bool CSimpleMeasureChunk::Delete(CUndoTransaction& transaction, const CGraphicItem* /*item*/)
{
    return DeleteSymbol(transaction, *this, "Delete symbol");
}

void CSimpleMeasureChunk::CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at)
{
    const int x = at.x + GetDisplayX();
    pool.Add(*this, x - at.lineSpacing / 2, GetY() - kFinePerStep, x + GetWidth() * at.lineSpacing,
             GetY() + GetHeightAbove() * kFinePerStep, x);
}

void CSimpleMeasureChunk::Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool /*all*/) const
{
    const CSymbolStyle style(context, flags);
    DrawMark(context, item.value);
}

void CSimpleMeasureChunk::Read(CENFReadStream& stream)
{
    CMeasureSimplePosChunk::Read(stream);
    m_kind = stream.InRange(stream.ReadU16(), m_kinds.first, m_kinds.last, "kind of mark");
    ReadFields(stream);
    // Older records of some marks end before the flag.
    SetHidden(!stream.AtEnd() && stream.ReadBool());
}

void CSimpleMeasureChunk::WriteBody(CENFWriteStream& stream) const
{
    CMeasureSimplePosChunk::WriteBody(stream);
    stream.WriteU16(m_kind);
    WriteFields(stream);
    stream.WriteBool(IsHidden());
}

void CSimpleMeasureChunk::ReadFields(CENFReadStream& /*stream*/) {}

void CSimpleMeasureChunk::WriteFields(CENFWriteStream& /*stream*/) const {}

CBreathChunk::CBreathChunk(ObjectId id) : CSimpleMeasureChunk(id, tag::kBreath, 0, {}) {}

bool CBreathChunk::MatchesFilter(const CGraphicItem& /*item*/, const TEditFilter& filter) const
{
    return filter.forced || filter.TogglesVisibility() || filter.Deletes(filter.UsesTool(Tool::Breath)) ||
           filter.IsIn(EditMode::Select);
}

void CBreathChunk::DrawMark(CScoreDrawContext& context, int x) const
{
    context.DrawBreathMark(x, GetY());
}

CRehearsalChunk::CRehearsalChunk(ObjectId id, int index)
    : CSimpleMeasureChunk(id, tag::kRehearsal, index, {0, kMarkCount - 1})
{
}

bool CRehearsalChunk::MatchesFilter(const CGraphicItem& /*item*/, const TEditFilter& filter) const
{
    return filter.forced || filter.TogglesVisibility() ||
           filter.Deletes(filter.UsesToolIn(Tool::Rehearsal0, Tool::Rehearsal9)) || filter.IsIn(EditMode::Select);
}

void CRehearsalChunk::DrawMark(CScoreDrawContext& context, int x) const
{
    context.DrawRehearsalMark(x, GetY(), GetIndex());
}

CExpressionChunk::CExpressionChunk(ObjectId id, std::string text)
    : CSimpleMeasureChunk(id, tag::kExpression, 0, {}), m_text(std::move(text))
{
}

CExpressionChunk* CExpressionChunk::Create(CUndoTransaction& transaction, CMeasure& measure, int x, std::string text)
{
    return InsertNewSymbol<CExpressionChunk>(transaction, measure, x, std::move(text));
}

bool CExpressionChunk::Delete(CUndoTransaction& transaction, const CGraphicItem* /*item*/)
{
    return DeleteSymbol(transaction, *this, "Delete expression");
}

bool CExpressionChunk::MatchesFilter(const CGraphicItem& /*item*/, const TEditFilter& filter) const
{
    const bool isOwnTool = filter.UsesTool(Tool::Expression);
    return filter.forced || filter.TogglesVisibility() || filter.Deletes(isOwnTool) ||
           (filter.IsIn(EditMode::Insert) && isOwnTool) || filter.IsIn(EditMode::Select, EditMode::Properties);
}

void CExpressionChunk::DrawMark(CScoreDrawContext& context, int x) const
{
    context.DrawExpressionText(x, GetY(), m_text);
}

void CExpressionChunk::ReadFields(CENFReadStream& stream)
{
    m_text = stream.ReadString();
}

void CExpressionChunk::WriteFields(CENFWriteStream& stream) const
{
    stream.WriteString(m_text);
}

} // namespace notavio
