#include "model/operations/operation.h"

#include "model/score/score.h"

#include <ranges>

namespace notavio {

namespace {

// How far back an operation looks for one to merge into: enough for a drag that resizes every measure of a line.
constexpr int kMergeReach = 256;

} // namespace

CScoreAtomOperation::CScoreAtomOperation(const CScoreObject& target)
    : m_score(target.GetScore()), m_targetId(target.GetId())
{
}

CScoreObject* CScoreAtomOperation::FindObject(ObjectId id) const
{
    return m_score ? m_score->FindObject(id) : nullptr;
}

CMultiOperation::CMultiOperation(std::string title) : m_title(std::move(title)) {}

void CMultiOperation::AddOperation(std::unique_ptr<COperation> operation)
{
    if (!operation->IsMerging() || !MergeIntoEarlier(*operation))
        m_operations.push_back(std::move(operation));
}

bool CMultiOperation::MergeIntoEarlier(const COperation& later)
{
    for (const auto& earlier : m_operations | std::views::reverse | std::views::take(kMergeReach)) {
        if (!earlier->IsSameTarget(later))
            continue;
        if (!earlier->CanMerge(later))
            return false;
        earlier->Merge(later);
        return true;
    }
    return false;
}

bool CMultiOperation::Apply()
{
    for (auto operation = m_operations.begin(); operation != m_operations.end(); ++operation) {
        if ((*operation)->Apply())
            continue;
        while (operation != m_operations.begin())
            (*--operation)->CreateInverse()->Apply();
        return false;
    }
    return true;
}

std::unique_ptr<COperation> CMultiOperation::CreateInverse() const
{
    auto inverse = std::make_unique<CMultiOperation>(m_title + " - inverted");
    for (const auto& operation : m_operations | std::views::reverse)
        inverse->m_operations.push_back(operation->CreateInverse());
    return inverse;
}

} // namespace notavio
