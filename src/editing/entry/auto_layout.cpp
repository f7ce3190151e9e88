#include "editing/entry/auto_layout.h"

#include "model/operations/undo_transaction.h"
#include "model/score/durations.h"
#include "model/score/measure.h"
#include "model/score/staff.h"
#include "model/score/staff_position.h"
#include "model/score/system.h"
#include "model/symbols/notes/beam_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/time_signature_chunk.h"

#include <cmath>
#include <map>

namespace notavio {
namespace {

// The share of the note area kept free before the first column and after the last one.
constexpr int kLeadIn = kMeasureSpan / 32;
constexpr int kLeadOut = kMeasureSpan / 64;

bool IsBeamable(const CDurationChunk& member)
{
    return member.HoldsNotes() && !member.IsGrace() && FlagCount(member.GetValue()) > 0;
}

void BeamGroup(CUndoTransaction& transaction, CStaff& staff, const std::vector<CDurationChunk*>& group)
{
    const bool sameBeam =
        group.size() > 1 && group.front()->GetBeam() &&
        std::ranges::all_of(
            group, [&](const CDurationChunk* member) { return member->GetBeam() == group.front()->GetBeam(); }) &&
        group.front()->GetBeam()->GetMembers().size() == group.size();
    if (sameBeam)
        return;
    for (CDurationChunk* member : group)
        if (CBeamChunkData* beam = member->GetBeam())
            beam->Deassociate(transaction, *member);
    if (group.size() < 2)
        return;
    CBeamChunkData* beam = CBeamChunkData::Create(transaction, staff);
    for (CDurationChunk* member : group)
        beam->Associate(transaction, *member);
    beam->AutoPlace(transaction);
}

// A weight for the room after a column, by the time to the next one: twice the time, a little more room.
double Room(int ticks, int shortest)
{
    return 1 + std::log2(static_cast<double>(ticks) / shortest);
}

} // namespace

int GetBeamGroupLength(int numerator, int denominator)
{
    denominator = std::max(denominator, 1);
    const int beat = kWholeTicks / denominator;
    if (denominator >= 8 && numerator % 3 == 0 && numerator > 3)
        return 3 * beat;
    if (numerator == 4 && denominator == 4)
        return 2 * beat;
    return beat;
}

void BeamMeasure(CUndoTransaction& transaction, CMeasure& measure)
{
    if (measure.IsTablature())
        return;
    const CUndoGroup group(transaction, kUntitledEdit);
    const CTimeSignatureChunk* time = measure.GetTimeSignature();
    const int length =
        time ? GetBeamGroupLength(time->GetNumerator(), time->GetDenominator()) : GetBeamGroupLength(4, 4);
    for (int voice = 0; voice < kVoiceCount; ++voice) {
        std::vector<CDurationChunk*> beamGroup;
        int groupIndex = -1;
        const auto close = [&] {
            BeamGroup(transaction, *measure.GetStaff(), beamGroup);
            beamGroup.clear();
        };
        for (CVerticalEventChunk* event : measure.GetVerticalEvents()) {
            CDurationChunk* member = event->GetMember(voice);
            if (!member || member->IsGrace())
                continue;
            const int start = member->GetTime();
            const int end = start + member->GetLength(true);
            const int index = start / length;
            if (!IsBeamable(*member) || (end - 1) / length != index) {
                close();
                if (CBeamChunkData* beam = member->GetBeam(); beam && IsBeamable(*member))
                    beam->Deassociate(transaction, *member);
                groupIndex = -1;
                continue;
            }
            if (index != groupIndex)
                close();
            groupIndex = index;
            beamGroup.push_back(member);
        }
        close();
    }
    measure.GetStaff()->DetachLoneBeamMembers(transaction);
}

void SpaceBar(CUndoTransaction& transaction, CSystem& bar)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    // The columns of all staves by time, and the room that each takes up to the next one.
    std::map<int, std::vector<CVerticalEventChunk*>> columns;
    int end = 0;
    for (CMeasure* measure : bar.GetMeasures()) {
        if (measure->IsOnOssiaStaff())
            continue;
        end = std::max(end, measure->GetLength());
        for (CVerticalEventChunk* event : measure->GetVerticalEvents()) {
            if (event->IsGrace() || !event->HasVoices())
                continue;
            columns[event->GetTime()].push_back(event);
            for (const CDurationChunk* member : event->GetMembers())
                end = std::max(end, event->GetTime() + member->GetLength(true));
        }
    }
    if (columns.empty())
        return;
    std::vector<int> times;
    for (const auto& [time, events] : columns)
        times.push_back(time);
    times.push_back(std::max(end, times.back() + 1));
    int shortest = INT32_MAX;
    for (std::size_t index = 1; index < times.size(); ++index)
        shortest = std::min(shortest, times[index] - times[index - 1]);
    std::vector<double> starts{0};
    for (std::size_t index = 1; index < times.size(); ++index)
        starts.push_back(starts.back() + Room(times[index] - times[index - 1], shortest));
    const double span = kMeasureSpan - kLeadIn - kLeadOut;
    std::size_t index = 0;
    for (const auto& [time, events] : columns) {
        const int x = kLeadIn + static_cast<int>(span * starts[index++] / starts.back());
        for (CVerticalEventChunk* event : events)
            if (event->GetPosition() != x)
                event->SetPositionUndoable(transaction, x);
    }
}

} // namespace notavio
