#include "model/symbols/spanners/spanner_bases.h"

#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/paste_context.h"
#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/spanners/arc_chunk.h"
#include "model/symbols/spanners/spanner_piece.h"

#include <utility>

namespace notavio {

namespace {

constexpr SpannerEnd kBothEnds[] = {SpannerEnd::Start, SpannerEnd::End};

int StemXOf(const CDurationChunk* chord)
{
    return chord ? chord->GetHeadX() : 0;
}

int StemXOf(const CNoteChunk* note)
{
    return note ? StemXOf(note->CNoteBaseChunk::GetStem()) : 0;
}

} // namespace

void CPlacedChunkData::SetPlacement(int placement)
{
    m_placement = NormalizeHeight(placement);
}

template <class Base>
bool CRangeSpanner<Base>::StartsAt(const CVerticalEventChunk& event) const
{
    return !m_members.empty() && m_members.front()->GetVerticalEvent() == &event;
}

template <class Base>
bool CRangeSpanner<Base>::EndsAt(const CVerticalEventChunk& event) const
{
    return !m_members.empty() && m_members.back()->GetVerticalEvent() == &event;
}

template <class Base>
int CRangeSpanner<Base>::CountEvents() const
{
    int count = 0;
    const CVerticalEventChunk* previous = nullptr;
    for (const CDurationChunk* member : m_members) {
        if (std::exchange(previous, member->GetVerticalEvent()) != member->GetVerticalEvent())
            ++count;
    }
    return count;
}

template <class Base>
void CRangeSpanner<Base>::CollectMembers()
{
    std::vector<CDurationChunk*> members;
    for (const CVerticalEventChunk* event : ListEventsBetweenMarkers(*this)) {
        for (int voice = 0; voice < kVoiceCount; ++voice) {
            CDurationChunk* member = m_voice == kNoVoice || m_voice == voice ? event->GetMember(voice) : nullptr;
            if (member && Covers(*member))
                members.push_back(member);
        }
    }
    if (members == m_members)
        return;
    ReleaseMembers();
    m_members = std::move(members);
    for (CDurationChunk* member : m_members)
        member->AddSpanner(*this);
    // How each member is played depends on the others, in whatever bar they are.
    this->SoundChanged();
}

template <class Base>
bool CRangeSpanner<Base>::RemoveMember(CScoreObject& member)
{
    const auto found = std::ranges::find(m_members, &member);
    if (found == m_members.end())
        return false;
    (*found)->RemoveSpanner(*this);
    m_members.erase(found);
    this->SoundChanged();
    return true;
}

template <class Base>
void CRangeSpanner<Base>::ReleaseMembers()
{
    for (CDurationChunk* member : std::exchange(m_members, {}))
        member->RemoveSpanner(*this);
}

template <class Base>
void CRangeSpanner<Base>::HighlightMembers(bool highlight)
{
    for (CDurationChunk* member : m_members)
        highlight ? member->Highlight() : member->Unhighlight();
}

template <class Base>
void CRangeSpanner<Base>::ReadVoice(CENFReadStream& stream)
{
    m_voice = stream.InRange(stream.ReadI8(), kNoVoice, kVoiceCount - 1, "voice of a spanner");
}

template <class Base>
void CRangeSpanner<Base>::Unlink()
{
    Base::Unlink();
    ReleaseMembers();
}

template <class Member, class Base>
CScoreObject* CPairSpanner<Member, Base>::GetFirstMember() const
{
    return m_ends.front();
}

template <class Member, class Base>
CScoreObject* CPairSpanner<Member, Base>::GetLastMember() const
{
    return m_ends.back();
}

template <class Member, class Base>
bool CPairSpanner<Member, Base>::AddMember(CScoreObject& member)
{
    auto* added = dynamic_cast<Member*>(&member);
    if (!added || std::ranges::count(m_ends, added) > 0)
        return false;
    const bool isSecond = m_ends.front() || (!m_ends.back() && member.GetId() == m_formerSecondId);
    const SpannerEnd end = isSecond ? SpannerEnd::End : SpannerEnd::Start;
    if (GetEnd(end) || !IsFree(*added, end))
        return false;
    PresetEnd(end, added);
    SetBackLink(*added, end, true);
    return true;
}

template <class Member, class Base>
bool CPairSpanner<Member, Base>::RemoveMember(CScoreObject& member)
{
    for (const SpannerEnd end : kBothEnds) {
        if (GetEnd(end) != &member)
            continue;
        if (end == SpannerEnd::End)
            m_formerSecondId = member.GetId();
        SetBackLink(*GetEnd(end), end, false);
        PresetEnd(end, nullptr);
        return true;
    }
    return false;
}

template <class Member, class Base>
CMeasure* CPairSpanner<Member, Base>::GetFirstMeasure() const
{
    return m_ends.front() ? m_ends.front()->GetMeasure() : nullptr;
}

template <class Member, class Base>
CMeasure* CPairSpanner<Member, Base>::GetLastMeasure() const
{
    return m_ends.back() ? m_ends.back()->GetMeasure() : nullptr;
}

template <class Member, class Base>
bool CPairSpanner<Member, Base>::HasBothEnds() const
{
    return Base::HasBothEnds() &&
           m_ends.front()->GetVerticalEvent()->GetOrderKey() <= m_ends.back()->GetVerticalEvent()->GetOrderKey();
}

template <class Member, class Base>
int CPairSpanner<Member, Base>::GetVoice() const
{
    for (const Member* member : m_ends) {
        if (member)
            return member->GetVoice();
    }
    return kNoVoice;
}

template <class Member, class Base>
bool CPairSpanner<Member, Base>::IsHidden() const
{
    return Base::IsHidden() || std::ranges::any_of(m_ends, [](const Member* end) { return !end || end->IsHidden(); });
}

template <class Member, class Base>
bool CPairSpanner<Member, Base>::IsMarked() const
{
    return std::ranges::all_of(m_ends, [](const Member* end) { return end && end->IsMarked(); });
}

// A pasted note may have become a fret on a tablature, or have merged with a note that is already joined to another.
template <class Member, class Base>
CLongChunkData* CPairSpanner<Member, Base>::CopyTo(CStaff& target, const TPasteContext& context, int xOffset) const
{
    std::array<const Member*, 2> copies{};
    for (const SpannerEnd end : kBothEnds) {
        const auto* copy =
            GetEnd(end) ? dynamic_cast<const Member*>(context.associations.Find(GetEnd(end)->GetId())) : nullptr;
        if (!copy || copy->IsRemoved() || !IsFree(*copy, end))
            return nullptr;
        copies[static_cast<std::size_t>(end)] = copy;
    }
    return copies.front() == copies.back() ? nullptr : Base::CopyTo(target, context, xOffset);
}

template <class Member, class Base>
void CPairSpanner<Member, Base>::Read(CENFReadStream& stream)
{
    Base::Read(stream);
    for (Member*& end : m_ends)
        stream.ReadLink(end);
}

template <class Member, class Base>
void CPairSpanner<Member, Base>::WriteBody(CENFWriteStream& stream) const
{
    Base::WriteBody(stream);
    for (const Member* end : m_ends)
        stream.WriteLink(end);
}

template <class Member, class Base>
void CPairSpanner<Member, Base>::AfterLoad(CENFReadStream& stream)
{
    Base::AfterLoad(stream);
    stream.Require(!m_ends.front() || m_ends.front() != m_ends.back(), "spanner from a note to itself");
}

template <class Member, class Base>
int CPairSpanner<Member, Base>::GetStartX() const
{
    return StemXOf(m_ends.front());
}

template <class Member, class Base>
int CPairSpanner<Member, Base>::GetEndX() const
{
    return StemXOf(m_ends.back());
}

// A file may name a note or chord that another spanner of this kind has too; that end is dropped.
template <class Member, class Base>
void CPairSpanner<Member, Base>::Link()
{
    Base::Link();
    for (const SpannerEnd end : kBothEnds) {
        if (Member* member = GetEnd(end); member && IsFree(*member, end))
            SetBackLink(*member, end, true);
        else
            PresetEnd(end, nullptr);
    }
}

template <class Member, class Base>
void CPairSpanner<Member, Base>::Unlink()
{
    Base::Unlink();
    for (Member* member : std::array(m_ends)) {
        if (member)
            RemoveMember(*member);
    }
}

template class CRangeSpanner<CLongChunkData>;
template class CRangeSpanner<CPlacedChunkData>;
template class CRangeSpanner<CArcChunkData>;
template class CPairSpanner<CNoteChunk, CArcChunkData>;
template class CPairSpanner<CNoteChunk, CLongChunkData>;
template class CPairSpanner<CDurationChunk, CLongChunkData>;

} // namespace notavio
