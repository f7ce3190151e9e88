#include "model/operations/undo_manager.h"

#include "model/operations/operation.h"

#include <ranges>

namespace notavio {

namespace {

template <class Groups>
std::vector<std::string> TitlesOf(Groups groups)
{
    std::vector<std::string> titles;
    for (const auto& group : groups | std::views::take(CUndoManager::kMaxListedTitles))
        titles.push_back(group->GetTitle());
    return titles;
}

} // namespace

CUndoManager::CUndoManager() = default;
CUndoManager::~CUndoManager() = default;

void CUndoManager::Push(std::unique_ptr<CMultiOperation> group)
{
    m_groups.resize(static_cast<std::size_t>(m_doneCount));
    m_groups.push_back(std::move(group));
    ++m_doneCount;
    AnnounceStep();
}

bool CUndoManager::Undo()
{
    if (!CanUndo() || !m_groups[m_doneCount - 1]->CreateInverse()->Apply())
        return false;
    --m_doneCount;
    AnnounceStep();
    return true;
}

bool CUndoManager::Redo()
{
    if (!CanRedo() || !m_groups[m_doneCount]->Apply())
        return false;
    ++m_doneCount;
    AnnounceStep();
    return true;
}

void CUndoManager::RemoveAll()
{
    m_groups.clear();
    m_doneCount = 0;
}

std::vector<std::string> CUndoManager::GetUndoTitles() const
{
    return TitlesOf(m_groups | std::views::take(m_doneCount) | std::views::reverse);
}

std::vector<std::string> CUndoManager::GetRedoTitles() const
{
    return TitlesOf(m_groups | std::views::drop(m_doneCount));
}

void CUndoManager::AnnounceStep()
{
    if (m_onStep)
        m_onStep();
}

} // namespace notavio
