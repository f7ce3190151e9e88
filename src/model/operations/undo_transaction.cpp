#include "model/operations/undo_transaction.h"

#include "model/operations/undo_manager.h"
#include "model/score/score.h"

#include <exception>

namespace notavio {

CUndoTransaction::CUndoTransaction(CScore& score, CUndoManager* history) : m_score(&score), m_history(history) {}

CUndoTransaction::~CUndoTransaction() = default;

void CUndoTransaction::SetScore(CScore& score)
{
    m_score = &score;
    m_depth = 0;
    m_group.reset();
}

ObjectId CUndoTransaction::NewObjectId()
{
    return m_score->NewObjectId();
}

void CUndoTransaction::BeginGroup(std::string_view title)
{
    if (++m_depth == 1 && m_history)
        m_group = std::make_unique<CMultiOperation>(std::string(title));
}

void CUndoTransaction::EndGroup()
{
    if (m_depth == 0 || --m_depth > 0)
        return;
    std::unique_ptr<CMultiOperation> group = std::move(m_group);
    m_score->UpdateStale();
    if (group && group->GetCount() > 0)
        m_history->Push(std::move(group));
}

void CUndoTransaction::AbortGroup()
{
    m_depth = 0;
    if (std::unique_ptr<CMultiOperation> group = std::move(m_group)) {
        // What cannot be taken back has happened, and the history has to know.
        if (!group->CreateInverse()->Apply())
            m_history->Push(std::move(group));
    }
    m_score->UpdateStale();
}

bool CUndoTransaction::DoOperation(std::unique_ptr<COperation> operation)
{
    if (m_history && !m_group)
        return false;
    if (operation->ChangesNothing())
        return true;
    if (!operation->Apply())
        return false;
    if (m_group)
        m_group->AddOperation(std::move(operation));
    return true;
}

bool CUndoTransaction::DoInGroup(std::unique_ptr<COperation> operation)
{
    const CUndoGroup group(*this, kUntitledEdit);
    return DoOperation(std::move(operation));
}

void CUndoTransaction::DissolveLinks(CScoreObject& root)
{
    ObjectList objects;
    root.CollectObjects(objects);
    for (CScoreObject* object : objects) {
        if (!object->IsRemoved())
            object->DissolveLinks(*this);
    }
}

CUndoGroup::CUndoGroup(CUndoTransaction& transaction, std::string_view title)
    : m_transaction(transaction), m_exceptionsAtStart(std::uncaught_exceptions())
{
    transaction.BeginGroup(title);
}

CUndoGroup::~CUndoGroup()
{
    if (std::uncaught_exceptions() > m_exceptionsAtStart)
        m_transaction.AbortGroup();
    else
        m_transaction.EndGroup();
}

} // namespace notavio
