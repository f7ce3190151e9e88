#include "model/symbols/text_chunk.h"

#include "model/drawing/score_draw_context.h"
#include "model/drawing/styled_text_painter.h"
#include "model/drawing/text_styles.h"
#include "model/operations/mark_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/paste_context.h"
#include "model/score/score.h"
#include "model/symbols/symbol_helpers.h"

namespace notavio {
namespace {

constexpr int kDefaultY = FineOfStep(16);
constexpr double kPageUnitZoom = 100;

} // namespace

CTextChunk::CTextChunk(ObjectId id, CStyledText text)
    : CMeasureSimplePosChunk(id, tag::kText, kDefaultY), m_text(std::move(text))
{
}

CTextChunk* CTextChunk::Create(CUndoTransaction& transaction, CMeasure& measure, int x, CStyledText text)
{
    return InsertNewSymbol<CTextChunk>(transaction, measure, x, std::move(text));
}

void CTextChunk::ChangeText(CUndoTransaction& transaction, const CStyledText& text)
{
    const CUndoGroup group(transaction, "Change text");
    transaction.Do<COpTextChangeData>(*this, text);
}

void CTextChunk::SetStyle(CUndoTransaction& transaction, int style)
{
    CStyledText text = m_text;
    text.SetStyle(style);
    ChangeText(transaction, text);
}

void CTextChunk::ResetStyle(CUndoTransaction& transaction, int style)
{
    if (m_text.GetStyle() == style)
        SetStyle(transaction, kDefaultTextStyle);
}

bool CTextChunk::Delete(CUndoTransaction& transaction, const CGraphicItem* /*item*/)
{
    return DeleteSymbol(transaction, *this, "Delete text");
}

CMeasureChunk* CTextChunk::PasteTo(CMeasure& target, const TPasteContext& context, int xOffset) const
{
    auto* copy = static_cast<CTextChunk*>(CMeasureChunk::PasteTo(target, context, xOffset));
    if (copy && context.options && context.options->styleMap.contains(m_text.GetStyle()))
        copy->SetStyle(context.transaction, context.options->styleMap.at(m_text.GetStyle()));
    return copy;
}

void CTextChunk::CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at)
{
    const CStyledTextPainter block(m_text.GetLines(), GetScore()->GetTextStyles(), m_text.GetStyle(), kPageUnitZoom);
    const int x = at.x + GetDisplayX();
    const int depth = Scale(static_cast<int>(block.GetHeight()), 2 * kFinePerStep, at.lineSpacing);
    pool.Add(*this, x, GetY(), x + static_cast<int>(block.GetMaxLineWidth()), GetY() - depth, x);
}

void CTextChunk::Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool /*all*/) const
{
    if (m_inEdit)
        return;
    const Colour colour = context.GetTextStyles().GetStyle(m_text.GetStyle()).colour;
    const CSymbolStyle style(context, flags | kDrawOwnColour, kNoVoice, colour);
    context.DrawTextBlock(item.left, GetY(), m_text.GetLines(), m_text.GetStyle());
}

bool CTextChunk::MatchesFilter(const CGraphicItem& /*item*/, const TEditFilter& filter) const
{
    const bool isOwnTool = filter.UsesTool(Tool::Text);
    return filter.forced || (filter.IsIn(EditMode::Insert) && isOwnTool) || filter.IsIn(EditMode::Select) ||
           filter.Deletes(isOwnTool);
}

void CTextChunk::Read(CENFReadStream& stream)
{
    CMeasureSimplePosChunk::Read(stream);
    m_text.Read(stream);
    SetHidden(!stream.AtEnd() && stream.ReadBool());
}

void CTextChunk::WriteBody(CENFWriteStream& stream) const
{
    CMeasureSimplePosChunk::WriteBody(stream);
    m_text.Write(stream);
    stream.WriteBool(IsHidden());
}

} // namespace notavio
