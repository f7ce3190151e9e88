#include "model/symbols/tempo_mark_chunk.h"

#include "base/geometry.h"
#include "model/drawing/score_draw_context.h"
#include "model/operations/mark_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/symbols/symbol_helpers.h"

namespace notavio {
namespace {

constexpr int kFirstVersionWithVisibility = 522;
constexpr int kWidthInSpaces = 8;
constexpr int kHeight = 6 * kFinePerStep;

} // namespace

CTempoMarkChunk::CTempoMarkChunk(ObjectId id, const TTempoMark& mark)
    : CMeasureSimplePosChunk(id, tag::kTempoMark, kAboveStaffY)
{
    SetTempoMark(mark);
}

CTempoMarkChunk* CTempoMarkChunk::Create(CUndoTransaction& transaction, CMeasure& measure, int x,
                                         const TTempoMark& mark)
{
    return InsertNewSymbol<CTempoMarkChunk>(transaction, measure, x, mark);
}

void CTempoMarkChunk::SetTempoMark(const TTempoMark& mark)
{
    const TTempo& tempo = mark.tempo;
    m_mark.tempo = {NoteValueOfCode(DurationCode(tempo.unit)), std::clamp(tempo.dots, 0, kMaxDots),
                    std::max(1, LimitToU16(tempo.beatsPerMinute))};
    m_mark.visible = mark.visible;
}

void CTempoMarkChunk::ChangeTempoMark(CUndoTransaction& transaction, const TTempo& tempo)
{
    const CUndoGroup group(transaction, "Tempo mark properties");
    transaction.Do<COpTempoMarkData>(*this, TTempoMark{tempo, m_mark.visible});
}

int CTempoMarkChunk::GetTempo() const
{
    return std::max(1, m_mark.tempo.GetQuartersPerMinute());
}

void CTempoMarkChunk::SetTempo(CUndoTransaction& transaction, int quarterTempo)
{
    TTempo tempo = m_mark.tempo;
    tempo.beatsPerMinute = Scale(quarterTempo, kQuarterTicks, TicksOf(tempo.unit, tempo.dots));
    ChangeTempoMark(transaction, tempo);
}

void CTempoMarkChunk::SyncToMidi(CUndoTransaction& transaction, CSystem& bar, int time)
{
    MoveToBarAndTime(transaction, *this, bar, time);
}

bool CTempoMarkChunk::Delete(CUndoTransaction& transaction, const CGraphicItem* /*item*/)
{
    return DeleteSymbol(transaction, *this, "Remove tempo mark");
}

void CTempoMarkChunk::CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at)
{
    const int x = at.x + GetDisplayX();
    if (m_mark.visible)
        pool.Add(*this, x - at.lineSpacing / 2, GetY(), x + kWidthInSpaces * at.lineSpacing, GetY() + kHeight, x);
}

void CTempoMarkChunk::Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool /*all*/) const
{
    if (!m_mark.visible)
        return;
    const CSymbolStyle style(context, flags);
    const TTempo& tempo = m_mark.tempo;
    context.DrawTempoMark(item.value, GetY(), DurationCode(tempo.unit), tempo.dots, tempo.beatsPerMinute);
}

bool CTempoMarkChunk::MatchesFilter(const CGraphicItem& /*item*/, const TEditFilter& filter) const
{
    const bool isTempoTool = filter.UsesToolIn(Tool::Lento, Tool::MetronomeMark) || filter.UsesTool(Tool::ATempo);
    return filter.forced || filter.Deletes(isTempoTool) || filter.IsIn(EditMode::Select, EditMode::Properties) ||
           filter.TogglesVisibility();
}

void CTempoMarkChunk::Read(CENFReadStream& stream)
{
    CMeasureSimplePosChunk::Read(stream);
    TTempoMark mark;
    // No beat unit means a quarter.
    if (const int code = stream.InRange(stream.ReadU8(), 0, DurationCode(NoteValue::HundredTwentyEighth), "beat unit"))
        mark.tempo.unit = NoteValueOfCode(code);
    mark.tempo.dots = stream.InRange(stream.ReadU8(), 0, kMaxDots, "number of dots");
    mark.tempo.beatsPerMinute = stream.ReadU16();
    SetHidden(stream.ReadBool());
    if (stream.GetVersion() >= kFirstVersionWithVisibility)
        mark.visible = stream.ReadBool();
    SetTempoMark(mark);
}

void CTempoMarkChunk::WriteBody(CENFWriteStream& stream) const
{
    CMeasureSimplePosChunk::WriteBody(stream);
    stream.WriteEnum(m_mark.tempo.unit, 1);
    stream.WriteU8(m_mark.tempo.dots);
    stream.WriteU16(m_mark.tempo.beatsPerMinute);
    stream.WriteBool(IsHidden());
    stream.WriteBool(m_mark.visible);
}

} // namespace notavio
