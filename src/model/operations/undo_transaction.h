#pragma once

// The one way to change a score. A transaction with a history records its operations in groups, each of which becomes
// one undo step. One without, as importers and the recogniser use, makes the same changes at once and keeps nothing.
//
//     CUndoGroup group(transaction, "Delete clef");
//     transaction.Do<COpSomething>(target, value);
//
// When the outermost group ends, the score brings timing, accidentals and spanners up to date where it has changed.

#include "model/operations/object_operations.h"

#include <string_view>

namespace notavio {

class CUndoManager;

class CUndoTransaction {
public:
    explicit CUndoTransaction(CScore& score, CUndoManager* history = nullptr);
    CUndoTransaction(const CUndoTransaction&) = delete;
    CUndoTransaction& operator=(const CUndoTransaction&) = delete;
    ~CUndoTransaction();

    CScore& GetScore() const { return *m_score; }
    // Drops an open group.
    void SetScore(CScore& score);
    bool RecordsHistory() const { return m_history != nullptr; }
    ObjectId NewObjectId();

    // Groups nest, and only the outermost title counts. Prefer CUndoGroup, except for a drag.
    void BeginGroup(std::string_view title);
    void EndGroup();
    // Takes back what the open group has recorded and closes it, however deep the nesting.
    void AbortGroup();
    int GetDepth() const { return m_depth; }

    // Applies and records. False when the operation fails, or when there is a history but no open group.
    bool DoOperation(std::unique_ptr<COperation> operation);

    // Builds and does an operation, or calls its static ApplyDirect when nothing is recorded. Needs no open group.
    template <class Operation, class... Arguments>
    bool Do(Arguments&&... arguments)
    {
        if constexpr (requires { Operation::ApplyDirect(std::forward<Arguments>(arguments)...); }) {
            if (!RecordsHistory())
                return Operation::ApplyDirect(std::forward<Arguments>(arguments)...);
        }
        return DoInGroup(std::make_unique<Operation>(std::forward<Arguments>(arguments)...));
    }

    // Null when the owner has no place for the object. Properties set before inserting need no operations.
    template <class Operation = COpInsert<CScoreObject>, class T>
    T* Insert(CScoreObject& owner, std::unique_ptr<T> object)
    {
        T* inserted = object.get();
        return Do<Operation>(owner, std::move(object)) ? inserted : nullptr;
    }

    // Dissolves the links that lead to the object or its children, then deletes it.
    template <class Operation = COpDelete<CScoreObject>>
    bool Remove(typename Operation::Object& object);

    // Lets the object and everything below it dissolve their links.
    void DissolveLinks(CScoreObject& root);

private:
    bool DoInGroup(std::unique_ptr<COperation> operation);

    CScore* m_score;
    CUndoManager* m_history;
    int m_depth = 0;
    std::unique_ptr<CMultiOperation> m_group;
};

// Keeps a group open for its lifetime. An exception that passes through takes the group back.
class CUndoGroup {
public:
    CUndoGroup(CUndoTransaction& transaction, std::string_view title);
    CUndoGroup(const CUndoGroup&) = delete;
    CUndoGroup& operator=(const CUndoGroup&) = delete;
    ~CUndoGroup();

private:
    CUndoTransaction& m_transaction;
    int m_exceptionsAtStart;
};

constexpr std::string_view kUntitledEdit = "Edit";

template <class Operation>
bool CUndoTransaction::Remove(typename Operation::Object& object)
{
    if (object.IsRemoved())
        return false;
    const CUndoGroup group(*this, kUntitledEdit);
    DissolveLinks(object);
    return object.IsRemoved() || Do<Operation>(object);
}

} // namespace notavio
