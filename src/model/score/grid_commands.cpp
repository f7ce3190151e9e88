// The commands that run over all bars or all staves of a part.

#include "model/operations/container_operations.h"
#include "model/score/score.h"
#include "model/symbols/midi_chunk.h"
#include "model/symbols/notes/beam_chunk.h"
#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/text_chunk.h"

namespace notavio {
namespace {

constexpr int kPanController = 10;
constexpr int kFineStepsPerPanStep = 128; // Controllers below 32 have 14 bits.
constexpr int kLeftOfPairPan = 14;
constexpr int kRightOfPairPan = 114;

template <class T>
std::vector<T*> ListStaffChunks(const CStaff& staff, KindTag kind)
{
    std::vector<T*> chunks;
    for (const auto& measure : staff.GetMeasures())
        std::ranges::copy(measure->ListChunks<T>(kind), std::back_inserter(chunks));
    return chunks;
}

std::vector<CDurationChunk*> GetSelectedStems(const CStaff& staff)
{
    std::vector<CDurationChunk*> stems;
    for (const CVerticalEventChunk* event : ListStaffChunks<CVerticalEventChunk>(staff, tag::kVerticalEvent)) {
        std::ranges::copy_if(event->GetMembers(), std::back_inserter(stems),
                             [](const CDurationChunk* member) { return member->HoldsNotes() && member->IsSelected(); });
    }
    return stems;
}

void BeamStems(CUndoTransaction& transaction, CStaff& staff, std::vector<CDurationChunk*> stems, int voice, bool grace)
{
    std::erase_if(stems, [&](const CDurationChunk* stem) {
        return stem->GetVoice() != voice || stem->IsGrace() != grace || FlagCount(stem->GetValue()) == 0;
    });
    CBeamChunkData* beam = stems.size() > 1 ? CBeamChunkData::Create(transaction, staff) : nullptr;
    if (!beam)
        return;
    for (CDurationChunk* stem : stems)
        beam->Associate(transaction, *stem);
    beam->AutoPlace(transaction);
}

void BeamSelectedStems(CUndoTransaction& transaction, CStaff& staff)
{
    const std::vector<CDurationChunk*> stems = GetSelectedStems(staff);
    if (stems.empty())
        return;
    const bool wereOneBeam = std::ranges::all_of(stems, [&](const CDurationChunk* stem) {
        return stem->IsBeamed() && stem->GetBeam() == stems.front()->GetBeam();
    });
    for (CDurationChunk* stem : stems) {
        if (CBeamChunkData* beam = stem->GetBeam())
            beam->Deassociate(transaction, *stem);
    }
    for (int voice = 0; voice < kVoiceCount && !wereOneBeam; ++voice) {
        for (const bool grace : {false, true})
            BeamStems(transaction, staff, stems, voice, grace);
    }
    staff.DetachLoneBeamMembers(transaction);
    staff.RemoveIncompleteSpanners(transaction);
}

const ITempoChange* FindLastTempoChange(const CSystem& bar)
{
    const ITempoChange* last = nullptr;
    for (const CMeasure* measure : bar.GetMeasures()) {
        for (const auto& chunk : measure->GetChunks()) {
            if (chunk->GetTag() != tag::kTempoMark && chunk->GetTag() != tag::kTempoSymbol)
                continue;
            const auto& change = dynamic_cast<const ITempoChange&>(*chunk);
            if (!last || change.GetTimePosition() >= last->GetTimePosition())
                last = &change;
        }
    }
    return last;
}

CImageRect Shifted(CImageRect rect, int pages)
{
    if (rect.IsPlaced())
        rect.Set(rect.GetPage() + pages, rect.GetRect());
    return rect;
}

void ShiftImagePagesOf(CMeasure& measure, int pages)
{
    measure.SetRecogRect(Shifted(measure.GetRecogRect(), pages));
    for (const CVerticalEventChunk* event : measure.GetVerticalEvents()) {
        for (CDurationChunk* member : event->GetMembers())
            member->SetImageRect(Shifted(member->GetImageRect(), pages));
        for (CNoteBaseChunk* note : event->GetNotes())
            note->SetImageRect(Shifted(note->GetImageRect(), pages));
    }
}

} // namespace

void CSystemManager::ExpandMultiRests(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CSystem* bar : PointersTo(m_bars)) {
        const int count = bar->GetMultiRestCount();
        if (count < 2)
            continue;
        transaction.Do<COpSystemSetMultiRest>(*bar, 0);
        for (int added = 1; added < count; ++added)
            InsertSystem(transaction, bar->GetIndex() + added, KeptBarline::End);
    }
}

void CSystemManager::SetStaffBrackets(CUndoTransaction& transaction)
{
    using namespace bracketing;
    const std::vector<CStaff*> mainStaves = GetMainStaves();
    if (mainStaves.size() != 2)
        return;
    const CUndoGroup group(transaction, kUntitledEdit);
    const int first = mainStaves.front()->GetIndex();
    const int last = mainStaves.back()->GetIndex();
    constexpr int kAllRoles = kMember | kFirst | kLast;
    for (const auto& staff : m_staves) {
        const int index = staff->GetIndex();
        const int role = (index >= first && index <= last ? kMember : 0) | (index == first ? kFirst : 0) |
                         (index == last ? kLast : 0);
        const int barlines = staff->GetBracketing() & ~(kAllRoles << kBracketShift | kAllRoles << kBraceShift);
        staff->ChangeBracketing(transaction, barlines | role << kBraceShift);
    }
}

void CSystemManager::RemapStaffTemplates(CUndoTransaction& transaction, std::span<const int> newIndexes)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (const auto& staff : m_staves) {
        const int index = staff->GetTemplate();
        if (index >= 0 && index < std::ssize(newIndexes) && newIndexes[index] >= 0)
            staff->ChangeTemplate(transaction, newIndexes[index]);
    }
}

void CSystemManager::PropagateStartTempi()
{
    int tempo = m_part.GetScore()->GetDefaultQuarterTempo();
    for (const auto& bar : m_bars) {
        bar->SetStartTempo(tempo);
        if (const ITempoChange* change = FindLastTempoChange(*bar))
            tempo = change->GetTempo();
    }
}

void CSystemManager::BeamNotes(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, "Beam notes");
    for (const auto& staff : m_staves)
        BeamSelectedStems(transaction, *staff);
}

CSystemManager::TVoiceUsage CSystemManager::GetVoiceUsage() const
{
    TVoiceUsage usage(m_staves.size());
    for (const auto& staff : m_staves) {
        for (int voice = 0; voice < kVoiceCount; ++voice) {
            usage[staff->GetIndex()][voice] = std::ranges::any_of(
                staff->GetMeasures(), [voice](const auto& measure) { return measure->HasVoice(voice); });
        }
    }
    return usage;
}

void CSystemManager::DeleteNewVoices(CUndoTransaction& transaction, const TVoiceUsage& before)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (const auto& staff : m_staves) {
        for (int voice = 0; voice < kVoiceCount; ++voice) {
            if (staff->GetIndex() < std::ssize(before) && before[staff->GetIndex()][voice])
                continue;
            for (const auto& measure : staff->GetMeasures())
                measure->DeleteVoice(transaction, voice);
        }
    }
}

void CStaff::SetPan(CUndoTransaction& transaction, int pan)
{
    const CUndoGroup group(transaction, "Change controller value");
    for (int voice = 0; voice < kVoiceCount; ++voice)
        CControlEvChunk::Create(transaction, *GetMeasure(0), 0, voice, kPanController, pan * kFineStepsPerPanStep);
}

void CSystemManager::PanStaffPair(CUndoTransaction& transaction, CStaff& first, CStaff& second)
{
    const CUndoGroup group(transaction, "Change controller value");
    first.SetPan(transaction, kLeftOfPairPan);
    second.SetPan(transaction, kRightOfPairPan);
}

void CSystemManager::ResetTextStyle(CUndoTransaction& transaction, int style)
{
    const CUndoGroup group(transaction, "Change text");
    for (const auto& staff : m_staves) {
        for (CTextChunk* text : ListStaffChunks<CTextChunk>(*staff, tag::kText))
            text->ResetStyle(transaction, style);
    }
}

void CSystemManager::SetTextStyle(CUndoTransaction& transaction, int style)
{
    const CUndoGroup group(transaction, "Change text");
    for (const auto& staff : m_staves) {
        for (CTextChunk* text : ListStaffChunks<CTextChunk>(*staff, tag::kText)) {
            if (text->IsSelected())
                text->SetStyle(transaction, style);
        }
    }
}

void CSystemManager::ScaleWidths(CUndoTransaction& transaction, int percent)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (const auto& bar : m_bars)
        bar->ChangeWidth(transaction, Scale(bar->GetWidth(), percent, 100));
}

void CSystemManager::SetBarParam(CUndoTransaction& transaction, BarParam which, int value)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (const auto& bar : m_bars)
        bar->ChangeParam(transaction, which, value);
}

void CSystemManager::ShiftImagePages(int pages)
{
    for (const auto& staff : m_staves) {
        for (const auto& measure : staff->GetMeasures())
            ShiftImagePagesOf(*measure, pages);
    }
}

} // namespace notavio
