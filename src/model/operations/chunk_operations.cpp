#include "model/operations/chunk_operations.h"

namespace notavio {

namespace {

bool ChangeMembership(CLongChunkData& data, CScoreObject& member, bool joins)
{
    data.SoundChanged();
    const bool changed = joins ? data.AddMember(member) : data.RemoveMember(member);
    data.SoundChanged();
    member.SoundChanged();
    return changed;
}

} // namespace

COpLongChunkMembership::COpLongChunkMembership(const CLongChunkData& data, const CScoreObject& member, bool joins)
    : CScoreAtomOperation(data), m_memberId(member.GetId()), m_joins(joins)
{
}

bool COpLongChunkMembership::Apply()
{
    CLongChunkData* data = ResolveTarget<CLongChunkData>();
    CScoreObject* member = Resolve<CScoreObject>(m_memberId);
    return data && member && ChangeMembership(*data, *member, m_joins);
}

std::unique_ptr<COperation> COpLongChunkMembership::CreateInverse() const
{
    auto inverse = std::make_unique<COpLongChunkMembership>(*this);
    inverse->m_joins = !m_joins;
    return inverse;
}

bool COpLongChunkAssociate::ApplyDirect(CLongChunkData& data, CScoreObject& member)
{
    return ChangeMembership(data, member, true);
}

bool COpLongChunkDeassociate::ApplyDirect(CLongChunkData& data, CScoreObject& member)
{
    return ChangeMembership(data, member, false);
}

} // namespace notavio
