// Takes out of a part what editing, importing or recognition has left without a purpose.

#include "model/operations/chunk_operations.h"
#include "model/operations/container_operations.h"
#include "model/symbols/clef_chunk.h"
#include "model/symbols/key_signature_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/time_signature_chunk.h"

#include <ranges>

namespace notavio {
namespace {

bool HasNothingToPlay(const CSystem& bar)
{
    return bar.IsEmpty() && bar.GetMultiRestCount() < 2 &&
           std::ranges::none_of(bar.GetMeasures(), &CMeasure::RepeatsLast);
}

// A sign that can be seen is of use after a hidden one.
bool Repeats(const CChunk& sign, const CChunk& before, bool saysTheSame)
{
    return saysTheSame && (sign.IsHidden() || !before.IsHidden());
}

void RemoveUselessClefsOf(CUndoTransaction& transaction, const CStaff& staff)
{
    const CClefChunk* inForce = nullptr;
    for (const auto& measure : staff.GetMeasures()) {
        for (CClefChunk* clef : measure->ListChunks<CClefChunk>(tag::kClef)) {
            if (inForce && Repeats(*clef, *inForce, clef->GetKind() == inForce->GetKind()))
                clef->Delete(transaction);
            else
                inForce = clef;
        }
    }
}

bool CanShareStaff(const CStaff& first, const CStaff& second)
{
    return first.IsOssia() && first.GetOssiaKind() == second.GetOssiaKind() &&
           std::ranges::none_of(first.GetMeasures(), [&](const auto& measure) {
               return measure->IsVisible() && second.GetMeasure(measure->GetBarIndex())->IsVisible();
           });
}

} // namespace

void CSystemManager::DropEmptyContent(CUndoTransaction& transaction, bool keepHalfTies)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (const auto& staff : m_staves) {
        for (const auto& measure : staff->GetMeasures()) {
            for (CVerticalEventChunk* event : measure->GetVerticalEvents())
                event->DeleteEmptyMembers(transaction);
            for (CMeasureChunk* chunk : measure->ListChunks()) {
                if (!chunk->IsRemoved() && chunk->IsStored() && !chunk->IsNotEmpty())
                    chunk->Delete(transaction);
            }
        }
    }
    for (const auto& staff : m_staves)
        staff->RemoveIncompleteSpanners(transaction, keepHalfTies);
}

void CSystemManager::RemoveEmptyBars(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    DropEmptyContent(transaction);
    std::vector<CSystem*> emptyBars = PointersTo(m_bars);
    std::erase_if(emptyBars, [](const CSystem* bar) { return !HasNothingToPlay(*bar); });
    if (emptyBars.size() == m_bars.size()) {
        Clear(transaction);
        return;
    }
    // From the end, where deleting a bar moves the fewest others.
    for (CSystem* bar : std::views::reverse(emptyBars))
        bar->Delete(transaction);
}

void CSystemManager::RemoveUselessClefs(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, "Remove useless clefs");
    for (const auto& staff : m_staves)
        RemoveUselessClefsOf(transaction, *staff);
}

void CSystemManager::RemoveRepeatedKeySignatures(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, "Change key signature");
    for (const auto& staff : m_staves) {
        for (const auto& measure : staff->GetMeasures()) {
            CKeySignatureChunk* key = measure->GetOwnKeySignature();
            const CKeySignatureChunk* before = key ? key->GetPrevious() : nullptr;
            if (before && Repeats(*key, *before, key->GetFifths() == before->GetFifths()))
                key->Delete(transaction);
        }
    }
}

void CSystemManager::KeepFirstTimeSignature(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, "Change time signature");
    for (const auto& bar : m_bars) {
        CTimeSignatureChunk* time = bar->GetOwnTimeSignature();
        if (bar->IsFirst() && !time)
            CTimeSignatureChunk::Create(transaction, *bar);
        else if (!bar->IsFirst() && time)
            time->Delete(transaction);
    }
}

bool CStaff::SyncOssiaMeasures(CUndoTransaction& transaction)
{
    std::vector<bool> isCovered(m_measures.size());
    for (const auto& spanner : m_spanners) {
        if (spanner->GetTag() != tag::kOssia || !spanner->HasBothEnds())
            continue;
        for (int bar = spanner->GetFirstMeasure()->GetBarIndex(); bar <= spanner->GetLastMeasure()->GetBarIndex();
             ++bar)
            isCovered[bar] = true;
    }

    const CUndoGroup group(transaction, kUntitledEdit);
    for (const auto& measure : m_measures) {
        const bool shown = isCovered[measure->GetBarIndex()];
        if (!shown && measure->IsVisible())
            measure->DeleteRange(transaction, 0, kMeasureSpan, true);
        measure->Show(transaction, shown);
    }
    return std::ranges::count(isCovered, true) > 0;
}

void CSystemManager::DeleteUnusedOssiaStaves(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CStaff* staff : PointersTo(m_staves)) {
        if (staff->IsOssia() && !staff->SyncOssiaMeasures(transaction))
            staff->Delete(transaction);
    }
}

void CSystemManager::MergeAdjacentOssiaStaves(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (const auto& staff : m_staves) {
        CStaff* below = staff->GetBelow();
        if (!below || !CanShareStaff(*staff, *below))
            continue;
        for (int bar = 0; bar < GetSystemCount(); ++bar) {
            if (staff->GetMeasure(bar)->IsVisible())
                SwapMeasures(transaction, *staff->GetMeasure(bar), *below->GetMeasure(bar));
        }
        for (CLongChunkData* spanner : PointersTo(staff->GetSpanners()))
            transaction.Do<COpLongChunkChangeStaff>(*spanner, *below);
    }
}

} // namespace notavio
