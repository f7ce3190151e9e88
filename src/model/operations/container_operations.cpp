#include "model/operations/container_operations.h"

#include "model/score/enf_object_list.h"
#include "model/symbols/bar_boundary.h"

namespace notavio {

namespace {

// An object that has left its score stands for itself, and then resolves to nothing.
const CScoreObject& OwnerOf(const CScoreObject& object)
{
    return object.GetOwner() ? *object.GetOwner() : object;
}

} // namespace

COpIndexedPresence::COpIndexedPresence(const CScoreObject& owner, int index, bool inserts)
    : CScoreAtomOperation(owner), m_index(index), m_inserts(inserts), m_snapshot(std::make_shared<CSnapshot>())
{
}

bool COpIndexedPresence::Apply()
{
    if (!ResolveTarget<CScoreObject>())
        return false;
    if (!m_inserts)
        return Remove(*m_snapshot);
    if (m_snapshot->IsEmpty())
        return Create();
    std::vector<std::unique_ptr<CScoreObject>> objects = m_snapshot->Restore(*GetScore());
    return !objects.empty() && Restore(std::move(objects));
}

COpStaffPresence::COpStaffPresence(const CScoreObject& part, int index, OssiaKind ossia, bool inserts)
    : COpIndexedPresence(part, index, inserts), m_ossia(ossia)
{
}

bool COpStaffPresence::Create()
{
    return ResolveTarget<CPart>()->GetSystemManager().AddStaff(GetIndex(), m_ossia) != nullptr;
}

bool COpStaffPresence::Restore(std::vector<std::unique_ptr<CScoreObject>> objects)
{
    CSystemManager& grid = ResolveTarget<CPart>()->GetSystemManager();
    std::unique_ptr<CStaff> staff = Downcast<CStaff>(std::move(objects.front()));
    if (GetIndex() > grid.GetStaffCount() || std::ssize(staff->GetMeasures()) != grid.GetSystemCount())
        return false;
    grid.PutStaff(std::move(staff), GetIndex());
    return true;
}

bool COpStaffPresence::Remove(CSnapshot& snapshot)
{
    CStaff* staff = ResolveTarget<CPart>()->GetSystemManager().GetStaff(GetIndex());
    if (!staff)
        return false;
    snapshot.Take({staff});
    return COpStaffDel::ApplyDirect(*staff);
}

COpStaffIns::COpStaffIns(CPart& part, int index, OssiaKind ossia)
    : COpStaffPresence(part, std::clamp(index, 0, part.GetSystemManager().GetStaffCount()), ossia, true)
{
}

COpStaffDel::COpStaffDel(CStaff& staff)
    : COpStaffPresence(OwnerOf(staff), staff.GetIndex(), staff.GetOssiaKind(), false)
{
}

bool COpStaffDel::ApplyDirect(CStaff& staff)
{
    if (!staff.GetScore())
        return false;
    staff.GetSystemManager()->RemoveStaff(staff);
    return staff.IsRemoved();
}

COpSystemPresence::COpSystemPresence(const CScoreObject& part, int index, KeptBarline kept, bool inserts)
    : COpIndexedPresence(part, index, inserts), m_kept(kept)
{
}

bool COpSystemPresence::Create()
{
    CSystemManager& grid = ResolveTarget<CPart>()->GetSystemManager();
    grid.TakeLayoutFromNeighbour(*grid.AddSystem(GetIndex(), m_kept));
    return true;
}

bool COpSystemPresence::Restore(std::vector<std::unique_ptr<CScoreObject>> objects)
{
    CSystemManager& grid = ResolveTarget<CPart>()->GetSystemManager();
    CSystemManager::TColumn column;
    for (std::unique_ptr<CScoreObject>& object : objects) {
        if (object->GetTag() == tag::kSystem)
            column.bar = Downcast<CSystem>(std::move(object));
        else if (object->GetTag() == tag::kBarline)
            column.barline = Downcast<CBarBoundary>(std::move(object));
        else
            column.measures.push_back(Downcast<CMeasure>(std::move(object)));
    }
    if (GetIndex() > grid.GetSystemCount() || std::ssize(column.measures) != grid.GetStaffCount())
        return false;
    grid.PutColumn(std::move(column), GetIndex(), m_kept);
    return true;
}

bool COpSystemPresence::Remove(CSnapshot& snapshot)
{
    CSystemManager& grid = ResolveTarget<CPart>()->GetSystemManager();
    CSystem* bar = grid.GetSystem(GetIndex());
    if (!bar)
        return false;
    snapshot.Take(grid.ListColumn(*bar, m_kept));
    return COpSystemDel::ApplyDirect(*bar, m_kept);
}

COpSystemIns::COpSystemIns(CPart& part, int index, KeptBarline kept)
    : COpSystemPresence(part, std::clamp(index, 0, part.GetSystemManager().GetSystemCount()),
                        index <= 0 ? KeptBarline::End : kept, true)
{
}

COpSystemDel::COpSystemDel(CSystem& bar, KeptBarline kept)
    : COpSystemPresence(OwnerOf(bar), bar.GetIndex(), kept, false)
{
}

bool COpSystemDel::ApplyDirect(CSystem& bar, KeptBarline kept)
{
    if (!bar.GetScore())
        return false;
    bar.GetSystemManager()->RemoveSystem(bar, kept);
    return bar.IsRemoved();
}

COpSwapMeasures::COpSwapMeasures(CMeasure& first, CMeasure& second)
    : CScoreAtomOperation(first), m_secondId(second.GetId())
{
}

bool COpSwapMeasures::Apply()
{
    CMeasure* first = ResolveTarget<CMeasure>();
    CMeasure* second = Resolve<CMeasure>(m_secondId);
    if (!first || !second || first->GetPart() != second->GetPart())
        return false;
    first->GetSystemManager()->SwapMeasures(*first, *second);
    return true;
}

} // namespace notavio
