// Finding things in the grid, numbering its bars, and its share of the part's record.

#include "model/score/system_manager.h"

#include "base/settings/settings.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/symbols/bar_boundary.h"
#include "model/symbols/long_chunk_data.h"

namespace notavio {

CSystemManager::CSystemManager(CPart& part) : m_part(part) {}

CSystemManager::~CSystemManager() = default;

CSystem* CSystemManager::GetSystem(int index) const
{
    return index >= 0 && index < GetSystemCount() ? m_bars[index].get() : nullptr;
}

int CSystemManager::IndexOfSystem(const CSystem* bar) const
{
    return bar && bar->GetPart() == &m_part ? bar->GetIndex() : kEnd;
}

CSystem* CSystemManager::FindSystemByNumber(int number) const
{
    if (m_bars.empty() || number >= m_barlines.back()->GetBarNumber())
        return nullptr;
    const auto behind = std::ranges::upper_bound(m_bars, number, {}, &CSystem::GetNumber);
    return GetSystem(static_cast<int>(behind - m_bars.begin()) - 1);
}

int CSystemManager::GetFirstBarNumber() const
{
    return GetFirstSystem()->GetNumber();
}

int CSystemManager::GetLastBarNumber() const
{
    return GetLastSystem()->GetNumber();
}

CStaff* CSystemManager::GetStaff(int index) const
{
    return index >= 0 && index < GetStaffCount() ? m_staves[index].get() : nullptr;
}

CStaff* CSystemManager::GetFirstStaff(bool visibleOnly) const
{
    for (const auto& staff : m_staves) {
        if (!visibleOnly || staff->HasVisibleMeasure())
            return staff.get();
    }
    return nullptr;
}

int CSystemManager::IndexOfStaff(const CStaff* staff) const
{
    return staff && staff->GetPart() == &m_part ? staff->GetIndex() : kEnd;
}

std::vector<CStaff*> CSystemManager::GetMainStaves() const
{
    std::vector<CStaff*> staves = PointersTo(m_staves);
    std::erase_if(staves, [](const CStaff* staff) { return staff->IsOssia(); });
    return staves;
}

int CSystemManager::GetMainStaffCount() const
{
    return GetStaffCount() - static_cast<int>(std::ranges::count_if(m_staves, &CStaff::IsOssia));
}

CStaff* CSystemManager::GetMainStaff(int index) const
{
    const std::vector<CStaff*> staves = GetMainStaves();
    return index >= 0 && index < std::ssize(staves) ? staves[index] : nullptr;
}

int CSystemManager::IndexOfMainStaff(const CStaff* staff) const
{
    const std::vector<CStaff*> staves = GetMainStaves();
    const auto found = std::ranges::find(staves, staff);
    return found == staves.end() ? kEnd : static_cast<int>(found - staves.begin());
}

CMeasure* CSystemManager::GetMeasure(int barIndex, int staffIndex) const
{
    const CStaff* staff = GetStaff(staffIndex);
    return staff ? staff->GetMeasure(barIndex) : nullptr;
}

CMeasure* CSystemManager::GetFirstMeasure(bool visibleOnly) const
{
    CMeasure* first = GetMeasure(0, 0);
    return first && visibleOnly && !first->IsVisible() ? first->GetBelow(true) : first;
}

CScoreObject* CSystemManager::FindOwn(ObjectId id, KindTag kind) const
{
    CScoreObject* found = m_part.GetScore() ? m_part.GetScore()->FindObject(id) : nullptr;
    if (!found || (kind != tag::kAny && found->GetTag() != kind))
        return nullptr;
    for (const CScoreObject* owner = found->GetOwner(); owner; owner = owner->GetOwner()) {
        if (owner == &m_part)
            return found;
    }
    return nullptr;
}

CSystem* CSystemManager::FindSystemById(ObjectId id) const
{
    return static_cast<CSystem*>(FindOwn(id, tag::kSystem));
}

CStaff* CSystemManager::FindStaffById(ObjectId id) const
{
    return static_cast<CStaff*>(FindOwn(id, tag::kStaff));
}

CMeasure* CSystemManager::FindMeasureById(ObjectId id) const
{
    return static_cast<CMeasure*>(FindOwn(id, tag::kMeasure));
}

CLongChunkData* CSystemManager::FindSpanner(ObjectId id) const
{
    return dynamic_cast<CLongChunkData*>(FindOwn(id, tag::kAny));
}

void CSystemManager::NumberBars(int firstBar)
{
    if (firstBar == 0)
        m_barlines.front()->m_barNumber = m_part.GetDocumentProperties().Get(setting::kStartingNumber);
    for (int index = firstBar; index < GetSystemCount(); ++index) {
        const int length = std::max(m_bars[index]->GetMultiRestCount(), 1);
        m_barlines[index + 1]->m_barNumber = m_barlines[index]->m_barNumber + length;
    }
}

void CSystemManager::UpdateMeasures()
{
    for (const auto& bar : m_bars)
        bar->UpdateMeasures();
}

void CSystemManager::ListChildren(ObjectList& children) const
{
    for (const auto& staff : m_staves)
        children.push_back(staff.get());
    for (std::size_t i = 0; i < m_barlines.size(); ++i) {
        children.push_back(m_barlines[i].get());
        if (i < m_bars.size())
            children.push_back(m_bars[i].get());
    }
}

void CSystemManager::Read(CENFReadStream& stream)
{
    stream.ReadChildren(m_part, m_staves);
    stream.ReadChildren(m_part, m_bars);
    stream.ReadChildren(m_part, m_barlines);
}

void CSystemManager::Write(CENFWriteStream& stream) const
{
    stream.WriteLinks(m_staves);
    stream.WriteLinks(m_bars);
    stream.WriteLinks(m_barlines);
}

void CSystemManager::AfterLoad(CENFReadStream& stream)
{
    stream.InRange(GetStaffCount(), 1, kMaxStaffCount, "number of staves");
    stream.Require(!m_bars.empty() && m_barlines.size() == m_bars.size() + 1, "number of bars");
    for (const auto& staff : m_staves)
        stream.Require(staff->m_measures.size() == m_bars.size(), "number of measures");

    for (std::size_t i = 0; i < m_bars.size(); ++i) {
        const CSystem& bar = *m_bars[i];
        stream.Require(bar.m_startBarline == m_barlines[i].get() && bar.m_endBarline == m_barlines[i + 1].get(),
                       "barlines of a bar");
        stream.Require(!bar.m_ownTime || bar.m_ownTime->GetTag() == tag::kTimeSignature, "time signature of a bar");
        for (const auto& staff : m_staves)
            stream.Require(staff->m_measures[i]->m_system == &bar, "measure in the wrong bar");
    }
    NumberStaves();
    Relink(0);
}

} // namespace notavio
