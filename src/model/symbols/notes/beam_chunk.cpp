#include "model/symbols/notes/beam_chunk.h"

#include "model/operations/note_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/measure.h"
#include "model/score/paste_context.h"
#include "model/score/staff.h"

namespace notavio {

namespace {

int OnSameStaff(int fine, int model)
{
    return WithoutStaffFine(fine) | (model & kFineSelectorMask);
}

int Normalized(int fine)
{
    return (fine & (ToFine(kLineMask + 1) - 1)) | ToFine(static_cast<int>(StaffOf(FromFine(fine))));
}

} // namespace

CBeamChunkData::CBeamChunkData(ObjectId id) : CLongChunkData(id, tag::kBeam) {}

CBeamChunkData* CBeamChunkData::Create(CUndoTransaction& transaction, CStaff& staff)
{
    return transaction.Insert<COpLongChunkCreate>(staff, std::make_unique<CBeamChunkData>(transaction.NewObjectId()));
}

CDurationChunk* CBeamChunkData::GetFirstMember() const
{
    return m_members.empty() ? nullptr : m_members.front();
}

CDurationChunk* CBeamChunkData::GetLastMember() const
{
    return m_members.empty() ? nullptr : m_members.back();
}

CDurationChunk* CBeamChunkData::GetNextMember(const CDurationChunk& member) const
{
    const auto found = std::ranges::find(m_members, &member);
    return m_members.end() - found > 1 ? *(found + 1) : nullptr;
}

CDurationChunk* CBeamChunkData::GetPreviousMember(const CDurationChunk& member) const
{
    const auto found = std::ranges::find(m_members, &member);
    return found != m_members.end() && found != m_members.begin() ? *(found - 1) : nullptr;
}

bool CBeamChunkData::IsSecondMember(const CDurationChunk& member) const
{
    return HasEnoughMembers() && m_members[1] == &member;
}

bool CBeamChunkData::IsPenultimateMember(const CDurationChunk& member) const
{
    return HasEnoughMembers() && m_members[m_members.size() - 2] == &member;
}

bool CBeamChunkData::IsDown() const
{
    return !m_members.empty() && m_members.front()->IsStemDown();
}

bool CBeamChunkData::IsGrace() const
{
    return !m_members.empty() && m_members.front()->IsGrace();
}

bool CBeamChunkData::CrossesMeasures() const
{
    return GetFirstMeasure() != GetLastMeasure();
}

void CBeamChunkData::SetEnds(const TBeamEnds& ends)
{
    m_ends.start = Normalized(ends.start);
    m_ends.end = OnSameStaff(Normalized(ends.end), m_ends.start);
    SetMemberEnds();
}

void CBeamChunkData::SetStartY(int y)
{
    SetEnds({y, m_ends.end});
}

void CBeamChunkData::SetEndY(int y)
{
    SetEnds({OnSameStaff(m_ends.start, y), y});
}

void CBeamChunkData::ChangeStartY(CUndoTransaction& transaction, int y)
{
    ChangeEnds(transaction, {y, OnSameStaff(m_ends.end, y)});
}

void CBeamChunkData::ChangeEndY(CUndoTransaction& transaction, int y)
{
    ChangeEnds(transaction, {OnSameStaff(m_ends.start, y), y});
}

void CBeamChunkData::ChangeEnds(CUndoTransaction& transaction, const TBeamEnds& ends)
{
    transaction.Do<COpBeamPitchEx>(*this, ends);
}

void CBeamChunkData::SplitAfter(CUndoTransaction& transaction, const CDurationChunk& member)
{
    if (const auto found = std::ranges::find(m_members, &member); found != m_members.end())
        SplitOff(transaction, {found + 1, m_members.end()});
}

void CBeamChunkData::SplitBefore(CUndoTransaction& transaction, const CDurationChunk& member)
{
    if (const auto found = std::ranges::find(m_members, &member); found != m_members.end())
        SplitOff(transaction, {m_members.begin(), found});
}

void CBeamChunkData::SplitOff(CUndoTransaction& transaction, std::vector<CDurationChunk*> members)
{
    if (members.empty())
        return;
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CDurationChunk* member : members)
        Deassociate(transaction, *member);
    AutoPlace(transaction);
    if (members.size() < 2)
        return;
    CBeamChunkData* other = Create(transaction, *members.front()->GetStaff());
    for (CDurationChunk* member : members)
        other->Associate(transaction, *member);
    other->AutoPlace(transaction);
}

void CBeamChunkData::MergeFrom(CUndoTransaction& transaction, CBeamChunkData& other)
{
    if (&other == this)
        return;
    const CUndoGroup group(transaction, kUntitledEdit);
    const std::vector<CDurationChunk*> members = other.m_members;
    other.Delete(transaction);
    for (CDurationChunk* member : members)
        Associate(transaction, *member);
}

bool CBeamChunkData::AddMember(CScoreObject& member)
{
    auto* stem = dynamic_cast<CDurationChunk*>(&member);
    if (!stem || !stem->HoldsNotes() || stem->m_beam)
        return false;
    stem->m_beam = this;
    m_members.push_back(stem);
    SortMembers();
    SetMemberEnds();
    return true;
}

bool CBeamChunkData::RemoveMember(CScoreObject& member)
{
    const auto found = std::ranges::find(m_members, &member);
    if (found == m_members.end())
        return false;
    ReleaseStem(**found);
    m_members.erase(found);
    return true;
}

void CBeamChunkData::ReleaseStem(CDurationChunk& stem)
{
    stem.m_beam = nullptr;
    stem.OnStemChanged();
}

void CBeamChunkData::SortMembers()
{
    std::ranges::sort(m_members, {}, [](const CDurationChunk* member) {
        return std::pair(member->GetMeasure() ? member->GetVerticalEvent()->GetOrderKey() : 0, member->GetId());
    });
}

CMeasure* CBeamChunkData::GetFirstMeasure() const
{
    return m_members.empty() ? nullptr : m_members.front()->GetMeasure();
}

CMeasure* CBeamChunkData::GetLastMeasure() const
{
    return m_members.empty() ? nullptr : m_members.back()->GetMeasure();
}

void CBeamChunkData::Rebuild()
{
    SortMembers();
    CLongChunkData::Rebuild();
}

bool CBeamChunkData::IsHidden() const
{
    return m_members.empty() || m_members.front()->IsHidden();
}

int CBeamChunkData::GetVoice() const
{
    return m_members.empty() ? kNoVoice : m_members.front()->GetVoice();
}

bool CBeamChunkData::ChangeVoice(CUndoTransaction& transaction, int voice)
{
    if (!m_members.empty())
        m_members.front()->SetVoice(transaction, voice);
    return !m_members.empty();
}

CLongChunkData* CBeamChunkData::CopyTo(CStaff& target, const TPasteContext& context, int) const
{
    std::vector<CDurationChunk*> copies;
    const CDurationChunk* firstSource = nullptr;
    for (const CDurationChunk* member : m_members) {
        auto* copy = dynamic_cast<CDurationChunk*>(context.associations.Find(member->GetId()));
        if (copy && !copy->IsRemoved() && !copy->IsBeamed()) {
            firstSource = firstSource ? firstSource : member;
            copies.push_back(copy);
        }
    }
    if (copies.size() < 2)
        return nullptr;

    CBeamChunkData* beam = Create(context.transaction, target);
    context.associations.Add(GetId(), *beam);
    for (CDurationChunk* copy : copies)
        beam->Associate(context.transaction, *copy);
    // Under another clef the notes have moved, and the beam with them.
    const int from = firstSource->GetLowestPosition();
    const int to = copies.front()->GetLowestPosition();
    if (firstSource->GetTag() == copies.front()->GetTag() && StaffOf(from) == StaffOf(to))
        beam->ChangeEnds(context.transaction, {m_ends.start + ToFine(to - from), m_ends.end + ToFine(to - from)});
    else
        beam->AutoPlace(context.transaction);
    return beam;
}

bool CBeamChunkData::IsMarked() const
{
    return std::ranges::count_if(m_members, &CDurationChunk::IsMarked) > 1;
}

void CBeamChunkData::Read(CENFReadStream& stream)
{
    CLongChunkData::Read(stream);
    stream.ReadLinks(m_members);
    const int start = stream.ReadFinePosition();
    SetEnds({start, stream.ReadFinePosition()});
}

void CBeamChunkData::WriteBody(CENFWriteStream& stream) const
{
    CLongChunkData::WriteBody(stream);
    stream.WriteLinks(m_members);
    stream.WriteI32(m_ends.start);
    stream.WriteI32(m_ends.end);
}

std::unique_ptr<CLongChunk> CBeamChunkData::CreatePiece(ObjectId id)
{
    return std::make_unique<CBeamChunk>(id, *this);
}

// A file may name a rest, or a stem that another beam has too; those are left out.
void CBeamChunkData::Link()
{
    CLongChunkData::Link();
    std::erase_if(m_members,
                  [](const CDurationChunk* member) { return !member->HoldsNotes() || !member->GetMeasure(); });
    std::vector<CDurationChunk*> members;
    for (CDurationChunk* member : m_members) {
        if ((!member->m_beam || member->m_beam == this) && std::ranges::find(members, member) == members.end()) {
            member->m_beam = this;
            members.push_back(member);
        }
    }
    m_members = std::move(members);
    SortMembers();
}

void CBeamChunkData::Unlink()
{
    CLongChunkData::Unlink();
    for (CDurationChunk* member : m_members)
        ReleaseStem(*member);
    m_members.clear();
}

void CStaff::DetachLoneBeamMembers(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CLongChunkData* spanner : PointersTo(GetSpanners()))
        if (auto* beam = dynamic_cast<CBeamChunkData*>(spanner); beam && !beam->HasEnoughMembers())
            beam->Delete(transaction);
}

} // namespace notavio
