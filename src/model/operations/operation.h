#pragma once

// An undoable change. An operation applies itself and can make the operation that takes it back; a group of them is
// one step of the undo history. Operations name their targets by id, since undo and redo re-create objects.

#include "model/score/score_object.h"

#include <memory>
#include <string>
#include <vector>

namespace notavio {

class COperation {
public:
    virtual ~COperation() = default;

    // False, with nothing changed, when the target is gone or the change cannot be made.
    virtual bool Apply() = 0;
    virtual std::unique_ptr<COperation> CreateInverse() const = 0;
    // Such an operation is neither applied nor recorded.
    virtual bool ChangesNothing() const { return false; }

    // The many steps of a drag merge into one operation.
    virtual bool IsMerging() const { return false; }
    virtual bool IsSameTarget(const COperation& /*later*/) const { return false; }
    // These two are only asked about an operation on the same target.
    virtual bool CanMerge(const COperation& /*later*/) const { return false; }
    virtual void Merge(const COperation& /*later*/) {}
};

// An operation on one object of a score.
class CScoreAtomOperation : public COperation {
protected:
    explicit CScoreAtomOperation(const CScoreObject& target);

    ObjectId GetTargetId() const { return m_targetId; }
    CScore* GetScore() const { return m_score; }

    // Null when there is no such object any more.
    template <class T>
    T* ResolveTarget() const
    {
        return Resolve<T>(m_targetId);
    }
    template <class T>
    T* Resolve(ObjectId id) const
    {
        return dynamic_cast<T*>(FindObject(id));
    }

private:
    CScoreObject* FindObject(ObjectId id) const;

    CScore* m_score;
    ObjectId m_targetId;
};

class CMultiOperation : public COperation {
public:
    explicit CMultiOperation(std::string title);

    const std::string& GetTitle() const { return m_title; }
    int GetCount() const { return static_cast<int>(m_operations.size()); }

    // Takes an operation that has been applied.
    void AddOperation(std::unique_ptr<COperation> operation);

    // All or nothing: when one operation fails, those before it are taken back.
    bool Apply() override;
    std::unique_ptr<COperation> CreateInverse() const override;

private:
    bool MergeIntoEarlier(const COperation& later);

    std::string m_title;
    std::vector<std::unique_ptr<COperation>> m_operations;
};

} // namespace notavio
