// The voices of a measure, and giving each stem and rest the voice that it continues.
#include "model/score/measure.h"

#include "model/operations/note_operations.h"

#include <unordered_map>

namespace notavio {

namespace {

struct TTimedEvent {
    CVerticalEventChunk* event;
    int onset;
};

// Steps run on across the staves, so that a voice that changes staff stays in order.
int HeightOf(const CDurationChunk& member)
{
    constexpr int kStepsPerStaff = 12;
    const auto height = [](int position) {
        return StepOf(position) - StaffIndexOf(StaffOf(position)) * kStepsPerStaff;
    };
    return (height(member.GetHighestPosition()) + height(member.GetLowestPosition())) / 2;
}

class CMeasureMatcher {
public:
    CMeasureMatcher(CUndoTransaction& transaction, const CMeasure& measure) : m_transaction(transaction)
    {
        // The times are taken beforehand: while the voices are half sorted they would mislead.
        for (CVerticalEventChunk* event : measure.GetVerticalEvents()) {
            m_events.push_back({event, event->GetTimeBeforeCorrection()});
            for (const CDurationChunk* member : event->GetMembers()) {
                m_oldVoices[member] = member->GetVoice();
                if (member->IsMeasureRest())
                    m_measureRests.push_back(member);
                else if (!event->IsGrace())
                    m_lengths[member] = member->GetLength(true) - member->GetTimeCorrection();
            }
        }
    }

    void Run()
    {
        CVoicesStruct voices(IsPolyphonic());
        for (const TTimedEvent& entry : m_events) {
            if (entry.event->IsGrace())
                continue;
            m_transaction.Do<COpVeReorderVoices>(*entry.event, voices.Match(Describe(*entry.event), entry.onset));
            voices.Advance(Describe(*entry.event), entry.onset);
        }
        PlaceMeasureRests();
        for (auto entry = m_events.rbegin(); entry != m_events.rend(); ++entry)
            if (entry->event->IsGrace())
                MatchGraceEvent(*entry->event);
        for (const TTimedEvent& entry : m_events)
            for (CDurationChunk* member : entry.event->GetMembers())
                if (member->GetVoice() != m_oldVoices[member])
                    TakeSpannersAlong(*member);
    }

private:
    bool IsPolyphonic() const
    {
        int end = 0;
        for (const TTimedEvent& entry : m_events) {
            for (const CDurationChunk* member : entry.event->GetMembers()) {
                const auto length = m_lengths.find(member);
                if (length == m_lengths.end())
                    continue;
                if (entry.onset + kRoundingTicks < end)
                    return true;
                end = entry.onset + length->second;
            }
        }
        return !m_measureRests.empty() && !m_lengths.empty();
    }

    TVoiceColumn Describe(const CVerticalEventChunk& event) const
    {
        TVoiceColumn column;
        for (const CDurationChunk* member : event.GetMembers()) {
            const auto length = m_lengths.find(member);
            if (length == m_lengths.end() && !event.IsGrace())
                continue;
            const CStemChunk* stem = event.GetStem(member->GetVoice());
            column[member->GetVoice()] = TVoiceMember{
                .length = length != m_lengths.end() ? length->second : 0,
                .stemDirection = stem && !event.IsGrace() ? stem->GetOwnDirection() : 0,
                .step = HeightOf(*member),
                .isRest = !member->HoldsNotes(),
                .permanentVoice = member->GetPermanentVoice(),
                .beamVoice = BeamVoiceOf(*member),
                .tupletVoice = TupletVoiceOf(*member),
                .tieVoice = VoiceOf(member->GetTiedChunk(NoteLink::TieIn)),
            };
        }
        return column;
    }

    static int VoiceOf(const CDurationChunk* chunk) { return chunk ? chunk->GetVoice() : kNoVoice; }

    // Grace notes are matched from the right, everything else from the left.
    static int BeamVoiceOf(const CDurationChunk& member)
    {
        const CBeamChunkData* beam = member.GetBeam();
        if (!beam)
            return kNoVoice;
        return VoiceOf(member.IsGrace() ? beam->GetNextMember(member) : beam->GetPreviousMember(member));
    }

    // A tuplet without a voice of its own takes in whatever lies between its markers.
    static int TupletVoiceOf(const CDurationChunk& member)
    {
        for (const CLongChunkData* tuplet : member.GetSpanners(tag::kTuplet))
            if (tuplet->GetVoice() != kNoVoice && tuplet->GetFirstMember() != &member)
                return VoiceOf(dynamic_cast<const CDurationChunk*>(tuplet->GetFirstMember()));
        return kNoVoice;
    }

    // Each needs a voice that nothing else in the measure uses.
    void PlaceMeasureRests()
    {
        std::array<bool, kVoiceCount> used{};
        for (const auto& [member, length] : m_lengths)
            used[member->GetVoice()] = true;
        for (const CDurationChunk* rest : m_measureRests) {
            const int permanent = rest->GetPermanentVoice();
            const int voice = permanent != kNoVoice && !used[permanent]
                                  ? permanent
                                  : static_cast<int>(std::ranges::find(used, false) - used.begin());
            if (voice == kVoiceCount)
                continue;
            used[voice] = true;
            m_transaction.Do<COpDurationChunkVoice>(*rest->GetVerticalEvent()->GetMember(rest->GetVoice()), voice);
        }
    }

    // Grace notes belong to the voice of the nearest note that they lead to.
    void MatchGraceEvent(CVerticalEventChunk& event)
    {
        const CVerticalEventChunk* next = event.GetNext(true, true);
        const CVerticalEventChunk* neighbour = next ? next : event.GetPrevious(true, true);
        if (!neighbour)
            return;
        TVoiceColumn leadsTo = Describe(*neighbour);
        for (std::optional<TVoiceMember>& member : leadsTo)
            if (member)
                member->length = 0;
        CVoicesStruct voices(true);
        voices.Advance(leadsTo, 0);
        m_transaction.Do<COpVeReorderVoices>(event, voices.Match(Describe(event), 0));
    }

    void TakeSpannersAlong(CDurationChunk& member)
    {
        for (CLongChunkData* spanner : std::vector(member.GetSpanners()))
            if (spanner->GetStartMarker() && spanner->GetFirstMember() == &member && spanner->GetVoice() != kNoVoice)
                spanner->ChangeVoice(m_transaction, member.GetVoice());
        // A beam that goes on into the next measure takes its stems there along.
        if (const CBeamChunkData* beam = member.GetBeam())
            for (CDurationChunk* later = beam->GetNextMember(member); later; later = beam->GetNextMember(*later))
                if (later->GetMeasure() != member.GetMeasure())
                    m_transaction.Do<COpDurationChunkVoice>(*later, member.GetVoice());
    }

    CUndoTransaction& m_transaction;
    std::vector<TTimedEvent> m_events;
    std::vector<const CDurationChunk*> m_measureRests;
    std::unordered_map<const CDurationChunk*, int> m_lengths; // Of all that take up time of their own.
    std::unordered_map<const CDurationChunk*, int> m_oldVoices;
};

} // namespace

bool CMeasure::HasVoice(int voice) const
{
    return std::ranges::any_of(GetVerticalEvents(), [voice](const auto* event) { return event->GetMember(voice); });
}

int CMeasure::CountUsedVoices() const
{
    int count = 0;
    for (int voice = 0; voice < kVoiceCount; ++voice)
        count += HasVoice(voice) ? 1 : 0;
    return count;
}

CDurationChunk* CMeasure::GetNextInVoice(const CVerticalEventChunk& from, int voice) const
{
    for (const CVerticalEventChunk* event = from.GetNext(true); event; event = event->GetNext(true))
        if (CDurationChunk* member = event->GetMember(voice))
            return member;
    return nullptr;
}

CDurationChunk* CMeasure::GetPreviousInVoice(const CVerticalEventChunk& from, int voice) const
{
    for (const CVerticalEventChunk* event = from.GetPrevious(true); event; event = event->GetPrevious(true))
        if (CDurationChunk* member = event->GetMember(voice))
            return member;
    return nullptr;
}

void CMeasure::DeleteVoice(CUndoTransaction& transaction, int voice)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CVerticalEventChunk* event : GetVerticalEvents()) {
        if (CDurationChunk* member = event->GetMember(voice))
            member->Delete(transaction);
        if (!event->HasVoices())
            event->Delete(transaction);
    }
}

// On a tablature the voice alone says whether the rhythm is written above or below.
void CMeasure::MatchVoices(CUndoTransaction& transaction)
{
    if (IsTablature())
        return;
    const CUndoGroup group(transaction, kUntitledEdit);
    CMeasureMatcher(transaction, *this).Run();
}

} // namespace notavio
