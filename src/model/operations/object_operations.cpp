#include "model/operations/object_operations.h"

#include "model/score/enf_object_list.h"

namespace notavio {

COpObjectPresence::COpObjectPresence(const CScoreObject& owner, std::unique_ptr<CScoreObject> newObject)
    : CScoreAtomOperation(owner),
      m_objectId(newObject ? newObject->GetId() : kNoId),
      m_inserts(true),
      m_snapshot(std::make_shared<CSnapshot>()),
      m_newObject(std::move(newObject))
{
}

COpObjectPresence::COpObjectPresence(const CScoreObject& doomed)
    : CScoreAtomOperation(doomed.GetOwner() ? *doomed.GetOwner() : doomed),
      m_objectId(doomed.GetId()),
      m_inserts(false),
      m_snapshot(std::make_shared<CSnapshot>())
{
}

COpObjectPresence::COpObjectPresence(const COpObjectPresence& other)
    : CScoreAtomOperation(other), m_objectId(other.m_objectId), m_inserts(other.m_inserts), m_snapshot(other.m_snapshot)
{
}

bool COpObjectPresence::Apply()
{
    CScoreObject* owner = ResolveTarget<CScoreObject>();
    if (!owner)
        return false;

    if (!m_inserts) {
        CScoreObject* object = owner->FindChildById(m_objectId);
        if (!object || !object->IsStored())
            return false;
        m_snapshot->Take({object});
        owner->RemoveChild(*object);
        return true;
    }

    if (m_newObject)
        return owner->AddChild(std::move(m_newObject)) != nullptr;
    std::vector<std::unique_ptr<CScoreObject>> restored = m_snapshot->Restore(*GetScore());
    return restored.size() == 1 && owner->AddChild(std::move(restored.front()));
}

std::unique_ptr<COperation> COpObjectPresence::CreateInverse() const
{
    std::unique_ptr<COpObjectPresence> inverse(new COpObjectPresence(*this));
    inverse->m_inserts = !m_inserts;
    return inverse;
}

COpChangeOwner::COpChangeOwner(CScoreObject& object, CScoreObject& newOwner)
    : CScoreAtomOperation(object),
      m_oldOwnerId(object.GetOwner() ? object.GetOwner()->GetId() : kNoId),
      m_newOwnerId(newOwner.GetId())
{
}

bool COpChangeOwner::Apply()
{
    CScoreObject* object = ResolveTarget<CScoreObject>();
    CScoreObject* newOwner = Resolve<CScoreObject>(m_newOwnerId);
    return object && newOwner && object->MoveTo(*newOwner);
}

std::unique_ptr<COperation> COpChangeOwner::CreateInverse() const
{
    auto inverse = std::make_unique<COpChangeOwner>(*this);
    std::swap(inverse->m_oldOwnerId, inverse->m_newOwnerId);
    return inverse;
}

} // namespace notavio
