#include "model/operations/score_operations.h"

#include "model/score/enf_object_list.h"

namespace notavio {

bool COpPartPresence::Create()
{
    return GetScore()->InsertPart(GetIndex(), std::make_unique<CPart>(*GetScore())) != nullptr;
}

bool COpPartPresence::Restore(std::vector<std::unique_ptr<CScoreObject>> objects)
{
    return GetScore()->InsertPart(GetIndex(), Downcast<CPart>(std::move(objects.front()))) != nullptr;
}

bool COpPartPresence::Remove(CSnapshot& snapshot)
{
    CPart* part = GetScore()->GetPart(GetIndex());
    if (!part)
        return false;
    snapshot.Take({part});
    GetScore()->RemoveChild(*part);
    return true;
}

COpPartIns::COpPartIns(CScore& score, int index)
    : COpPartPresence(score, std::clamp(index, 0, score.GetPartCount()), true)
{
}

COpPartDel::COpPartDel(CPart& part) : COpPartPresence(part.GetOwner() ? *part.GetOwner() : part, part.GetIndex(), false)
{
}

} // namespace notavio
