#include "model/score/selection.h"

#include "model/score/measure.h"
#include "model/score/score.h"
#include "model/score/system_manager.h"
#include "model/symbols/chunk.h"

namespace notavio {

namespace {

int StaffIndexOf(const CMeasure* measure)
{
    return measure->GetStaff()->GetIndex();
}

int BarNumberOf(const CMeasure* measure)
{
    return measure->GetSystem()->GetNumber();
}

} // namespace

void CSelection::TIdList::Add(ObjectId id)
{
    if (members.insert(id).second)
        order.push_back(id);
}

template <class T>
std::vector<T*> CSelection::Resolve(const TIdList& ids) const
{
    std::vector<T*> objects;
    for (const ObjectId id : ids.order) {
        if (T* object = m_score->Find<T>(id))
            objects.push_back(object);
    }
    return objects;
}

bool CSelection::IsEmpty() const
{
    const auto isThere = [this](ObjectId id) { return m_score->FindObject(id) != nullptr; };
    return std::ranges::none_of(m_chunks.order, isThere) && std::ranges::none_of(m_measures.order, isThere);
}

void CSelection::Clear()
{
    m_chunks = {};
    m_measures = {};
}

void CSelection::ClearChunks()
{
    m_chunks = {};
}

void CSelection::AddChunk(const CChunk& chunk)
{
    m_chunks.Add(chunk.GetId());
}

void CSelection::AddMeasure(const CMeasure& measure)
{
    m_measures.Add(measure.GetId());
}

std::vector<CChunk*> CSelection::GetChunks() const
{
    return Resolve<CChunk>(m_chunks);
}

std::vector<CMeasure*> CSelection::GetMeasures() const
{
    return Resolve<CMeasure>(m_measures);
}

std::vector<CMeasure*> CSelection::CollectOwners() const
{
    TIdList owners;
    for (const CChunk* chunk : GetChunks()) {
        if (const CMeasure* measure = chunk->GetMeasure())
            owners.Add(measure->GetId());
    }
    return Resolve<CMeasure>(owners);
}

std::vector<CMeasure*> CSelection::GetAllMeasures() const
{
    std::vector<CMeasure*> measures = GetMeasures();
    std::ranges::copy(CollectOwners(), std::back_inserter(measures));
    return measures;
}

void CSelection::FilterByTool(const TEditFilter& filter)
{
    const std::vector<CChunk*> chunks = GetChunks();
    ClearChunks();
    for (const CChunk* chunk : chunks) {
        const CGraphicItem* item = chunk->GetFirstGraphicItem();
        if (chunk->MatchesFilter(item ? *item : CGraphicItem(), filter))
            AddChunk(*chunk);
    }
}

void CSelection::FillMeasureBlock()
{
    const std::vector<CMeasure*> measures = GetMeasures();
    if (measures.empty())
        return;
    const CSystemManager& grid = *measures.front()->GetSystemManager();
    const auto [first, last] = std::ranges::minmax(measures, {}, &CMeasure::GetBarIndex);
    const auto [top, bottom] = std::ranges::minmax(measures, {}, StaffIndexOf);

    m_measures = {};
    for (int bar = first->GetBarIndex(); bar <= last->GetBarIndex(); ++bar) {
        for (int staff = StaffIndexOf(top); staff <= StaffIndexOf(bottom); ++staff) {
            if (const CMeasure* measure = grid.GetMeasure(bar, staff))
                AddMeasure(*measure);
        }
    }
}

CSelection CSelection::Minus(const CSelection& other) const
{
    CSelection rest(*m_score);
    for (const auto list : {&CSelection::m_chunks, &CSelection::m_measures}) {
        for (const ObjectId id : (this->*list).order) {
            if (!(other.*list).members.contains(id))
                (rest.*list).Add(id);
        }
    }
    return rest;
}

void CSelection::SelectAll() const
{
    ForEachEntry(&CScoreObject::Select);
}

void CSelection::DeselectAll() const
{
    ForEachEntry(&CScoreObject::Deselect);
}

void CSelection::SetHighlight(bool highlight) const
{
    ForEachEntry(highlight ? &CScoreObject::Highlight : &CScoreObject::Unhighlight);
}

void CSelection::ForEachEntry(void (CScoreObject::*action)()) const
{
    for (const TIdList* list : {&m_chunks, &m_measures}) {
        for (CScoreObject* entry : Resolve<CScoreObject>(*list))
            (entry->*action)();
    }
}

int CSelection::GetCommonVoice() const
{
    const std::vector<CChunk*> chunks = GetChunks();
    if (chunks.empty())
        return kNothingSelected;
    const int voice = chunks.front()->GetVoice();
    return std::ranges::count(chunks, voice, &CChunk::GetVoice) == std::ssize(chunks) ? voice : kMixedVoices;
}

CMeasure* CSelection::GetFirstMeasure(std::optional<int> staffIndex) const
{
    std::vector<CMeasure*> measures = GetAllMeasures();
    if (staffIndex)
        std::erase_if(measures, [&](const CMeasure* measure) { return StaffIndexOf(measure) != *staffIndex; });
    const auto place = [](const CMeasure* measure) { return std::pair(StaffIndexOf(measure), measure->GetBarIndex()); };
    return measures.empty() ? nullptr : std::ranges::min(measures, {}, place);
}

std::optional<int> CSelection::GetFirstBarNumber() const
{
    const std::vector<CMeasure*> measures = GetAllMeasures();
    return measures.empty() ? std::nullopt : std::optional(BarNumberOf(std::ranges::min(measures, {}, BarNumberOf)));
}

std::optional<int> CSelection::GetLastBarNumber() const
{
    const std::vector<CMeasure*> measures = GetAllMeasures();
    return measures.empty() ? std::nullopt : std::optional(BarNumberOf(std::ranges::max(measures, {}, BarNumberOf)));
}

} // namespace notavio
