#pragma once

// Operations that insert, delete and re-home any score object:
//
//     using COpClefIns = COpInsert<CClefChunk>;
//     using COpClefDel = COpDelete<CClefChunk>;
//     CClefChunk* clef = transaction.Insert<COpClefIns>(measure, std::move(newClef));
//     transaction.Remove<COpClefDel>(*clef);
//
// While an object is out of the score its operation keeps the records of it and its children, so that it comes back
// with every stored property and link.

#include "model/operations/operation.h"

namespace notavio {

class CSnapshot;

class COpObjectPresence : public CScoreAtomOperation {
public:
    bool Apply() override;
    std::unique_ptr<COperation> CreateInverse() const override;

protected:
    COpObjectPresence(const CScoreObject& owner, std::unique_ptr<CScoreObject> newObject);
    explicit COpObjectPresence(const CScoreObject& doomed);

private:
    COpObjectPresence(const COpObjectPresence& other);

    ObjectId m_objectId;
    bool m_inserts;
    std::shared_ptr<CSnapshot> m_snapshot; // Shared with the inverse.
    std::unique_ptr<CScoreObject> m_newObject;
};

template <class T>
class COpInsert final : public COpObjectPresence {
public:
    using Object = T;

    COpInsert(CScoreObject& owner, std::unique_ptr<T> object) : COpObjectPresence(owner, std::move(object)) {}
    static bool ApplyDirect(CScoreObject& owner, std::unique_ptr<T> object)
    {
        return owner.AddChild(std::move(object)) != nullptr;
    }
};

template <class T>
class COpDelete final : public COpObjectPresence {
public:
    using Object = T;

    explicit COpDelete(T& object) : COpObjectPresence(object) {}
    static bool ApplyDirect(T& object)
    {
        CScoreObject* owner = object.GetOwner();
        if (owner)
            owner->RemoveChild(object);
        return owner != nullptr;
    }
};

// Gives an object another owner.
class COpChangeOwner final : public CScoreAtomOperation {
public:
    COpChangeOwner(CScoreObject& object, CScoreObject& newOwner);
    static bool ApplyDirect(CScoreObject& object, CScoreObject& newOwner) { return object.MoveTo(newOwner); }

    bool Apply() override;
    std::unique_ptr<COperation> CreateInverse() const override;
    bool ChangesNothing() const override { return m_oldOwnerId == m_newOwnerId; }

private:
    ObjectId m_oldOwnerId;
    ObjectId m_newOwnerId;
};

} // namespace notavio
