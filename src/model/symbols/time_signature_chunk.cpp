#include "model/symbols/time_signature_chunk.h"

#include "base/settings/settings.h"
#include "model/drawing/score_draw_context.h"
#include "model/layout/line_staff.h"
#include "model/operations/sign_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/paste_context.h"
#include "model/score/staff.h"
#include "model/score/system.h"
#include "model/symbols/symbol_helpers.h"

namespace notavio {
namespace {

struct TTimeTool {
    int numerator;
    int denominator;
    Tool tool;
};

constexpr TTimeTool kTimeTools[] = {
    {4, TTimeSignature::kAsSymbol, Tool::CommonTime},
    {2, TTimeSignature::kAsSymbol, Tool::CutTime},
    {2, 2, Tool::Time2_2},
    {2, 4, Tool::Time2_4},
    {3, 4, Tool::Time3_4},
    {4, 4, Tool::Time4_4},
    {3, 8, Tool::Time3_8},
    {6, 8, Tool::Time6_8},
};

} // namespace

CTimeSignatureChunk::CTimeSignatureChunk(ObjectId id, const TTimeSignature& time) : CChunk(id, tag::kTimeSignature)
{
    SetTime(time);
}

CTimeSignatureChunk* CTimeSignatureChunk::Create(CUndoTransaction& transaction, CSystem& bar,
                                                 const TTimeSignature& time)
{
    if (CTimeSignatureChunk* own = bar.GetOwnTimeSignature()) {
        own->ChangeValue(transaction, time);
        return own;
    }
    return transaction.Insert<COpTimeSignatureIns>(
        bar, std::make_unique<CTimeSignatureChunk>(transaction.NewObjectId(), time));
}

void CTimeSignatureChunk::SetTime(const TTimeSignature& time)
{
    m_time = {std::clamp(time.numerator, 1, TTimeSignature::kMaxNumerator),
              std::clamp(time.denominator, 0, TTimeSignature::kMaxDenominator), time.showChangeAtLineEnd};
}

void CTimeSignatureChunk::ChangeValue(CUndoTransaction& transaction, const TTimeSignature& time)
{
    transaction.Do<COpTimeSignatureChg>(*this, time);
}

CSystem* CTimeSignatureChunk::GetFirstBar() const
{
    return static_cast<CSystem*>(GetOwner());
}

int CTimeSignatureChunk::GetWidth(int lineSpacing) const
{
    // A figure is about one and three quarter spaces wide.
    const int figures = static_cast<int>(std::to_string(std::max(m_time.numerator, m_time.denominator)).size());
    return 2 * lineSpacing + (figures - 1) * lineSpacing * 7 / 4;
}

bool CTimeSignatureChunk::Delete(CUndoTransaction& transaction, const CGraphicItem* /*item*/)
{
    return DeleteSymbol(transaction, *this, "Change time signature");
}

// The bars that it governs, and the one before, which may announce it.
void CTimeSignatureChunk::ListAffectedMeasures(std::vector<CMeasure*>& measures) const
{
    const CSystem* bar = GetFirstBar();
    if (!bar)
        return;
    if (const CSystem* before = bar->GetPrev())
        before->ListAffectedMeasures(measures);
    do {
        bar->ListAffectedMeasures(measures);
        bar = bar->GetNext();
    } while (bar && !bar->GetOwnTimeSignature());
}

CTimeSignatureChunk* CTimeSignatureChunk::PasteTo(CSystem& target, const TPasteContext& context) const
{
    CTimeSignatureChunk* copy = Create(context.transaction, target, m_time);
    if (copy) {
        copy->Hide(context.transaction, IsHidden());
        context.associations.Add(GetId(), *copy);
    }
    return copy;
}

void CTimeSignatureChunk::CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at)
{
    AddStaffHighItem(pool, *this, at.x, GetWidth(at.lineSpacing), 0);
}

void CTimeSignatureChunk::Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool /*all*/) const
{
    const bool onTablature = item.GetRow() && item.GetRow()->GetStaff()->HasTablatureClef();
    // Tablature without note values has no use for it, except on the staff that is being edited.
    if (onTablature && !AppSettings().Get(setting::kPrintTablatureNoteValues)) {
        if (context.IsPrintOutput() || !(flags & kDrawActiveStaff))
            return;
        flags |= kDrawHidden;
    }
    const CSymbolStyle style(context, flags);
    context.DrawTimeSignature((item.left + item.right) / 2, m_time.numerator, m_time.denominator, onTablature);
}

bool CTimeSignatureChunk::MatchesFilter(const CGraphicItem& /*item*/, const TEditFilter& filter) const
{
    const bool isOwnTool = filter.UsesToolIn(Tool::CommonTime, Tool::Time6_8) || filter.UsesTool(Tool::CustomTime);
    return filter.forced || (filter.IsIn(EditMode::Insert) && isOwnTool) || filter.Deletes(isOwnTool) ||
           filter.IsIn(EditMode::Select, EditMode::Properties) || filter.TogglesVisibility();
}

Tool CTimeSignatureChunk::GetToolId() const
{
    for (const TTimeTool& row : kTimeTools) {
        if (row.numerator == m_time.numerator && row.denominator == m_time.denominator)
            return row.tool;
    }
    return Tool::CustomTime;
}

void CTimeSignatureChunk::Read(CENFReadStream& stream)
{
    m_time.numerator = stream.InRange(stream.ReadI32(), 1, TTimeSignature::kMaxNumerator, "time signature");
    m_time.denominator = stream.InRange(stream.ReadI32(), 0, TTimeSignature::kMaxDenominator, "time signature");
    m_time.showChangeAtLineEnd = stream.ReadBool();
    SetHidden(stream.ReadBool());
}

void CTimeSignatureChunk::WriteBody(CENFWriteStream& stream) const
{
    stream.WriteI32(m_time.numerator);
    stream.WriteI32(m_time.denominator);
    stream.WriteBool(m_time.showChangeAtLineEnd);
    stream.WriteBool(IsHidden());
}

} // namespace notavio
