#include "model/symbols/dyna_symbol_chunk.h"

#include "base/settings/settings.h"
#include "model/drawing/score_draw_context.h"
#include "model/operations/mark_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/symbols/symbol_helpers.h"

namespace notavio {
namespace {

struct TDynamicsRow {
    int width; // In line spaces.
    Tool tool;
};

// By kind. "sf" and "sfz" have no tool that places them as a mark.
constexpr TDynamicsRow kDynamics[] = {
    {2, Tool::DynamicF},  {2, Tool::DynamicF},    {2, Tool::DynamicF},    {3, Tool::DynamicPPP},
    {2, Tool::DynamicPP}, {1, Tool::DynamicP},    {3, Tool::DynamicMP},   {3, Tool::DynamicMF},
    {1, Tool::DynamicF},  {2, Tool::DynamicFF},   {2, Tool::DynamicFFF},  {2, Tool::DynamicF},
    {2, Tool::DynamicF},  {4, Tool::DynamicPPPP}, {3, Tool::DynamicFFFF}, {2, Tool::Fortepiano},
};

} // namespace

CDynaSymbolChunk::CDynaSymbolChunk(ObjectId id, DynamicsKind kind)
    : CSimpleMeasureChunk(id, tag::kDynamics, static_cast<int>(kind), {0, static_cast<int>(DynamicsKind::FP)}),
      m_volume(AppSettings().Get(setting::kDynamicsVelocities[GetSubType()]))
{
}

CDynaSymbolChunk* CDynaSymbolChunk::Create(CUndoTransaction& transaction, CMeasure& measure, DynamicsKind kind, int x)
{
    return InsertNewSymbol<CDynaSymbolChunk>(transaction, measure, x, kind);
}

void CDynaSymbolChunk::SetVolume(int percent)
{
    m_volume = LimitToU16(percent);
}

void CDynaSymbolChunk::ChangeVolume(CUndoTransaction& transaction, int percent)
{
    const CUndoGroup group(transaction, "Dynamic symbol properties");
    transaction.Do<COpDynamicsSymbolVolume>(*this, percent);
}

int CDynaSymbolChunk::GetWidth() const
{
    return GetTextWidthOr(kDynamics[GetSubType()].width);
}

bool CDynaSymbolChunk::MatchesFilter(const CGraphicItem& /*item*/, const TEditFilter& filter) const
{
    const bool isOwnToolOrNone = filter.UsesToolIn(Tool::DynamicPPP, Tool::DynamicFFF) ||
                                 filter.UsesTool(Tool::DynamicPPPP, Tool::DynamicFFFF, Tool::Fortepiano, Tool::None);
    return filter.forced || (filter.IsIn(EditMode::Insert, EditMode::Delete) && isOwnToolOrNone) ||
           filter.IsIn(EditMode::Select, EditMode::Properties);
}

Tool CDynaSymbolChunk::GetToolId() const
{
    return kDynamics[GetSubType()].tool;
}

void CDynaSymbolChunk::DrawMark(CScoreDrawContext& context, int x) const
{
    if (m_text.empty())
        context.DrawDynamicsMark(x, GetY(), GetSubType());
    else
        context.DrawDynamicsText(x, GetY(), m_text);
}

void CDynaSymbolChunk::ReadFields(CENFReadStream& stream)
{
    m_volume = stream.ReadU16();
    m_text = stream.ReadString();
}

void CDynaSymbolChunk::WriteFields(CENFWriteStream& stream) const
{
    stream.WriteU16(m_volume);
    stream.WriteString(m_text);
}

} // namespace notavio
