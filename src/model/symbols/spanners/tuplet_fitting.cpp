// Fitting a tuplet to its notes: the height of its bracket, and the voice and the ends of one that was scanned.
#include "model/symbols/spanners/tuplet_chunk.h"

#include "model/operations/undo_transaction.h"
#include "model/symbols/notes/beam_chunk.h"

namespace notavio {

namespace {

constexpr int kClearance = 3 * kFinePerStep;
// A bracket comes no nearer to the staff than these.
constexpr int kLowestAbove = FineOfStep(14);
constexpr int kHighestBelow = FineOfStep(-9);

constexpr int kBefore = -1;
constexpr int kAfter = 1;
constexpr int kTripletCount = 3;

const CDurationChunk& FindOutermost(const std::vector<CDurationChunk*>& members, bool above)
{
    return above ? **std::ranges::max_element(members, {}, &CDurationChunk::GetTop)
                 : **std::ranges::min_element(members, {}, &CDurationChunk::GetBottom);
}

} // namespace

bool CTupletChunkData::IsAboveStaffMiddle() const
{
    return (m_heights.front() + m_heights.back()) / 2 > ToFine(OnStaff(kMiddleLine));
}

void CTupletChunkData::AutoPlaceHeights(CUndoTransaction& transaction)
{
    CollectMembers();
    if (GetMembers().empty())
        return;
    const bool above = IsAboveStaffMiddle();
    const CDurationChunk& outermost = FindOutermost(GetMembers(), above);
    const int y = above ? std::max(outermost.GetTop() + kClearance, kLowestAbove)
                        : std::min(outermost.GetBottom() - 2 * kClearance, kHighestBelow);
    const CUndoGroup group(transaction, kUntitledEdit);
    SetHeightUndoable(transaction, SpannerEnd::Start, y);
    SetHeightUndoable(transaction, SpannerEnd::End, y);
}

void CTupletChunkData::PlaceOnStemSide(CUndoTransaction& transaction)
{
    CollectMembers();
    int balance = 0;
    for (const CDurationChunk* member : GetMembers()) {
        if (member->HoldsNotes())
            balance += member->IsStemDown() ? -1 : 1;
    }
    if (balance == 0)
        return;
    const CUndoGroup group(transaction, kUntitledEdit);
    const int side = balance > 0 ? kLowestAbove : kHighestBelow;
    SetHeightUndoable(transaction, SpannerEnd::Start, side);
    SetHeightUndoable(transaction, SpannerEnd::End, side);
    AdoptVoiceAndFit(transaction);
}

void CTupletChunkData::AdoptVoiceAndFit(CUndoTransaction& transaction)
{
    CollectMembers();
    if (GetMembers().empty())
        return;
    const CUndoGroup group(transaction, kUntitledEdit);
    ChangeVoice(transaction, FindOutermost(GetMembers(), IsAboveStaffMiddle()).GetVoice());
    CollectMembers();
    FitToBeams(transaction);
    AutoPlaceHeights(transaction);
}

// A number without a bracket is seldom centred exactly, so its tuplet may miss an end of its beam or catch the first
// stem of the next.
void CTupletChunkData::FitToBeams(CUndoTransaction& transaction)
{
    const CDurationChunk& first = *GetFirstMember();
    const CDurationChunk& last = *GetLastMember();
    const CBeamChunkData* firstBeam = first.GetBeam();
    const CBeamChunkData* lastBeam = last.GetBeam();
    if (firstBeam == lastBeam) {
        if (firstBeam && (firstBeam->IsFirstMember(first) || firstBeam->IsSecondMember(first)) &&
            (lastBeam->IsLastMember(last) || lastBeam->IsPenultimateMember(last))) {
            MoveEnd(transaction, SpannerEnd::Start, firstBeam->GetFirstMember(), kBefore);
            MoveEnd(transaction, SpannerEnd::End, lastBeam->GetLastMember(), kAfter);
        }
        return;
    }

    if (lastBeam && lastBeam->IsFirstMember(last)) {
        if (!lastBeam->IsPenultimateMember(last)) {
            MoveEnd(transaction, SpannerEnd::End, &last, kBefore);
            MoveEnd(transaction, SpannerEnd::End, GetLastMember(), kAfter);
        } else if (GetMemberCount() < kTripletCount) {
            MoveEnd(transaction, SpannerEnd::End, lastBeam->GetLastMember(), kAfter);
        }
    }
    if (firstBeam && firstBeam->IsLastMember(first)) {
        if (!firstBeam->IsSecondMember(first)) {
            MoveEnd(transaction, SpannerEnd::Start, &first, kAfter);
            MoveEnd(transaction, SpannerEnd::Start, GetFirstMember(), kBefore);
        } else if (GetMemberCount() < kTripletCount) {
            MoveEnd(transaction, SpannerEnd::Start, firstBeam->GetFirstMember(), kBefore);
        }
    }
}

void CTupletChunkData::MoveEnd(CUndoTransaction& transaction, SpannerEnd end, const CDurationChunk* beside, int side)
{
    CLongChunkEnd* marker = end == SpannerEnd::Start ? GetStartMarker() : GetEndMarker();
    if (!marker || !beside)
        return;
    marker->MoveToMeasure(transaction, *beside->GetMeasure(), beside->GetEventPosition() + side);
    CollectMembers();
}

} // namespace notavio
