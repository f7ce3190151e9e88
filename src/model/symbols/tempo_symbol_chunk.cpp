#include "model/symbols/tempo_symbol_chunk.h"

#include "base/settings/settings.h"
#include "model/drawing/score_draw_context.h"
#include "model/operations/mark_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/score.h"
#include "model/symbols/symbol_helpers.h"

namespace notavio {
namespace {

// In line spaces, from Lento on.
constexpr int kWordWidths[] = {5, 5, 6, 7, 6, 8, 5, 10, 6};

int IndexOf(TempoWord word)
{
    return static_cast<int>(word) - static_cast<int>(TempoWord::Lento);
}

} // namespace

CTempoSymbolChunk::CTempoSymbolChunk(ObjectId id, TempoWord word)
    : CSimpleMeasureChunk(id, tag::kTempoSymbol, static_cast<int>(word),
                          {static_cast<int>(TempoWord::Lento), static_cast<int>(TempoWord::ATempo)}),
      m_tempo(AppSettings().Get(GetKind() == TempoWord::ATempo ? setting::kATempoTempo
                                                               : setting::kTempoWordTempi[IndexOf(GetKind())]))
{
}

CTempoSymbolChunk* CTempoSymbolChunk::Create(CUndoTransaction& transaction, CMeasure& measure, TempoWord word, int x)
{
    return InsertNewSymbol<CTempoSymbolChunk>(transaction, measure, x, word);
}

void CTempoSymbolChunk::SetTempoValue(int quarterTempo)
{
    m_tempo = LimitToU16(quarterTempo);
}

void CTempoSymbolChunk::ChangeTempo(CUndoTransaction& transaction, int quarterTempo)
{
    transaction.Do<COpChangeTempo>(*this, quarterTempo);
}

int CTempoSymbolChunk::GetTempo() const
{
    if (m_tempo != kScoreTempo)
        return m_tempo;
    return GetScore() ? GetScore()->GetDefaultQuarterTempo() : TTempo().GetQuartersPerMinute();
}

void CTempoSymbolChunk::SyncToMidi(CUndoTransaction& transaction, CSystem& bar, int time)
{
    MoveToBarAndTime(transaction, *this, bar, time);
}

int CTempoSymbolChunk::GetWidth() const
{
    return GetTextWidthOr(kWordWidths[IndexOf(GetKind())]);
}

bool CTempoSymbolChunk::MatchesFilter(const CGraphicItem& /*item*/, const TEditFilter& filter) const
{
    const bool isOwnTool = filter.UsesToolIn(Tool::Lento, Tool::Prestissimo) || filter.UsesTool(Tool::ATempo);
    return filter.forced || filter.TogglesVisibility() || filter.Deletes(isOwnTool) ||
           filter.IsIn(EditMode::Select, EditMode::Properties);
}

Tool CTempoSymbolChunk::GetToolId() const
{
    return GetKind() == TempoWord::ATempo ? Tool::ATempo : ToolAfter(Tool::Lento, IndexOf(GetKind()));
}

void CTempoSymbolChunk::DrawMark(CScoreDrawContext& context, int x) const
{
    if (HasCustomText())
        context.DrawTempoText(x, GetY(), m_text);
    else
        context.DrawTempoWord(x, GetY(), GetSubType());
}

void CTempoSymbolChunk::ReadFields(CENFReadStream& stream)
{
    m_tempo = stream.ReadU16();
    m_text = stream.ReadString();
}

void CTempoSymbolChunk::WriteFields(CENFWriteStream& stream) const
{
    stream.WriteU16(m_tempo);
    stream.WriteString(m_text);
}

} // namespace notavio
