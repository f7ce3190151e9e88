#include "model/symbols/pedal_chunk.h"

#include "model/drawing/score_draw_context.h"
#include "model/score/staff.h"
#include "model/symbols/symbol_helpers.h"

namespace notavio {
namespace {

constexpr int kBelowStaffY = FineOfStep(-7);
constexpr int kPedalDownValue = 127;

// A brace reaches on to the next staff unless this one is its end on that side.
bool BraceGoesOn(const CMeasure& measure, int endBit)
{
    const int brace = measure.GetStaff()->GetBracketing() >> bracketing::kBraceShift;
    return (brace & bracketing::kMember) && !(brace & endBit);
}

} // namespace

std::vector<CMeasure*> GetMeasuresSharingPedal(const CMeasure& measure)
{
    std::vector<CMeasure*> others;
    if (!measure.GetStaff() || !measure.GetSystem())
        return others;
    for (const bool upwards : {true, false}) {
        for (const CMeasure* from = &measure; BraceGoesOn(*from, upwards ? bracketing::kFirst : bracketing::kLast);) {
            CMeasure* next = upwards ? from->GetAbove() : from->GetBelow();
            if (!next || !BraceGoesOn(*next, upwards ? bracketing::kLast : bracketing::kFirst))
                break;
            others.push_back(next);
            from = next;
        }
    }
    return others;
}

CPedalChunk::CPedalChunk(ObjectId id, PedalKind kind)
    : CSimpleMeasureChunk(id, tag::kPedal, static_cast<int>(kind), {0, static_cast<int>(PedalKind::Press)},
                          kBelowStaffY)
{
}

CPedalChunk* CPedalChunk::Create(CUndoTransaction& transaction, CMeasure& measure, PedalKind kind, int x)
{
    return InsertNewSymbol<CPedalChunk>(transaction, measure, x, kind);
}

std::vector<CPedalChunk*> CPedalChunk::FindVisitingPedals(const CMeasure& measure)
{
    std::vector<CPedalChunk*> pedals;
    for (const CMeasure* other : GetMeasuresSharingPedal(measure))
        std::ranges::copy(other->ListChunks<CPedalChunk>(tag::kPedal), std::back_inserter(pedals));
    return pedals;
}

void CPedalChunk::ListAffectedMeasures(std::vector<CMeasure*>& measures) const
{
    if (CMeasure* own = GetMeasure()) {
        measures.push_back(own);
        std::ranges::copy(GetMeasuresSharingPedal(*own), std::back_inserter(measures));
    }
}

int CPedalChunk::GetValue(int index) const
{
    return IsPress() && index % 2 == 1 ? kPedalDownValue : 0;
}

void CPedalChunk::SyncToMidi(CUndoTransaction& transaction, CSystem& bar, int time)
{
    MoveToBarAndTime(transaction, *this, bar, time);
}

bool CPedalChunk::MatchesFilter(const CGraphicItem& /*item*/, const TEditFilter& filter) const
{
    return filter.forced || filter.TogglesVisibility() ||
           filter.Deletes(filter.UsesTool(Tool::PedalDown, Tool::PedalUp)) || filter.IsIn(EditMode::Select);
}

void CPedalChunk::DrawMark(CScoreDrawContext& context, int x) const
{
    context.DrawPedalMark(x, GetY(), GetSubType());
}

} // namespace notavio
