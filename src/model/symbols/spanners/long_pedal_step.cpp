// One step of a pedal line: the controller events it stands for, its handles and its deletion.
#include "model/symbols/spanners/long_pedal_chunk.h"

#include "model/symbols/pedal_chunk.h"
#include "model/symbols/symbol_helpers.h"

namespace notavio {

namespace {

constexpr int kPedalDownValue = 127;

// Added to the role that moves a step along.
constexpr int kLineHeightRole = 2;
constexpr int kHookHeightRole = 4;

} // namespace

std::vector<CLongPedalStepChunk*> CLongPedalStepChunk::FindVisitingSteps(const CMeasure& measure)
{
    std::vector<CLongPedalStepChunk*> steps;
    for (const CMeasure* other : GetMeasuresSharingPedal(measure))
        std::ranges::copy(other->ListChunks<CLongPedalStepChunk>(tag::kPedalStep), std::back_inserter(steps));
    return steps;
}

CLongPedalChunkData* CLongPedalStepChunk::GetLine() const
{
    return static_cast<CLongPedalChunkData*>(GetData());
}

bool CLongPedalStepChunk::IsFirstStep() const
{
    return GetLine() && GetLine()->GetFirstStep() == this;
}

bool CLongPedalStepChunk::IsLastStep() const
{
    return GetLine() && GetLine()->GetLastStep() == this;
}

int CLongPedalStepChunk::GetEventsPerVoice() const
{
    if (!GetLine())
        return 0;
    return IsFirstStep() ? 2 : IsLastStep() ? 1 : 3;
}

int CLongPedalStepChunk::GetEventStep(int index) const
{
    return index / std::max(GetEventsPerVoice(), 1) % kVoiceCount;
}

int CLongPedalStepChunk::GetController(int) const
{
    return kSustainController;
}

int CLongPedalStepChunk::GetValue(int index) const
{
    const int count = GetEventsPerVoice();
    return count > 1 && index % count == count - 1 ? kPedalDownValue : 0;
}

void CLongPedalStepChunk::SyncToMidi(CUndoTransaction& transaction, CSystem& bar, int time)
{
    MoveToBarAndTime(transaction, *this, bar, time);
}

bool CLongPedalStepChunk::Delete(CUndoTransaction& transaction, const CGraphicItem*)
{
    return DeleteSymbol(transaction, *this, "Delete pedal");
}

void CLongPedalStepChunk::DissolveLinks(CUndoTransaction& transaction)
{
    if (GetLine() && GetLine()->GetStepCount() <= 2)
        GetLine()->Delete(transaction);
    else if (GetLine())
        transaction.Do<COpLongChunkEndDel>(*this);
}

void CLongPedalStepChunk::CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at)
{
    const int x = at.x + GetDisplayX();
    if (const CLongPedalChunkData* line = GetLine())
        pool.Add(*this, x, line->GetPlacement(), x, line->GetPlacement() + line->GetHookHeight(), x);
}

void CLongPedalStepChunk::CreateHandles(CEditHandlePool& pool, const CGraphicItem& item)
{
    if (!GetLine())
        return;
    const int y = GetLine()->GetPlacement();
    const int hookHeight = GetLine()->GetHookHeight();
    if (IsFirstStep() || IsLastStep()) {
        pool.Add(item, item.value, y, HandleKind::Free, handle_role::kHorizontal | kLineHeightRole);
        pool.Add(item, item.value, y + hookHeight, HandleKind::Free, handle_role::kHorizontal | kHookHeightRole);
    } else {
        pool.Add(item, item.value, y + hookHeight / 2, HandleKind::Horizontal, handle_role::kHorizontal);
    }
}

void CLongPedalStepChunk::Move(const CEditHandle& handle, int x, int y, CUndoTransaction& transaction)
{
    CLongPedalChunkData* line = GetLine();
    if (!line)
        return;
    const CUndoGroup group(transaction, kUntitledEdit);
    if (handle.role & kLineHeightRole)
        line->ChangeBasePitch(transaction, y);
    if (handle.role & kHookHeightRole)
        line->ChangePrimaryValue(transaction, WithoutStaffFine(y) - WithoutStaffFine(line->GetPlacement()));
    if (handle.role & handle_role::kHorizontal)
        SetPositionUndoable(transaction, DragAlongRow(transaction, handle.GetRow(), x));
    line->Rebuild();
}

} // namespace notavio
