// Bars and staves coming and going.

#include "model/operations/container_operations.h"
#include "model/score/paste_context.h"
#include "model/score/record_factory.h"
#include "model/score/score.h"
#include "model/symbols/bar_boundary.h"
#include "model/symbols/long_chunk.h"

#include <utility>

namespace notavio {

namespace {

std::unique_ptr<CBarBoundary> MakeBarline(CScore& score)
{
    return Downcast<CBarBoundary>(CreateScoreObject(tag::kBarline, score.NewObjectId()));
}

ObjectList WithDescendants(const ObjectList& roots)
{
    ObjectList objects;
    for (CScoreObject* root : roots)
        root->CollectObjects(objects);
    return objects;
}

template <class T>
std::unique_ptr<T> TakeAt(std::vector<std::unique_ptr<T>>& owned, int index)
{
    std::unique_ptr<T> taken = std::move(owned[index]);
    owned.erase(owned.begin() + index);
    return taken;
}

} // namespace

void CSystemManager::InitEmpty(CScore& score)
{
    m_staves.push_back(std::make_unique<CStaff>(score.NewObjectId()));
    m_barlines.push_back(MakeBarline(score));
    m_staves.front()->m_owner = m_barlines.front()->m_owner = &m_part;
    PutColumn(MakeColumn(score), 0, KeptBarline::Start);
}

CSystemManager::TColumn CSystemManager::MakeColumn(CScore& score) const
{
    TColumn column{std::make_unique<CSystem>(score.NewObjectId()), MakeBarline(score), {}};
    for (int staff = 0; staff < GetStaffCount(); ++staff)
        column.measures.push_back(std::make_unique<CMeasure>(score.NewObjectId()));
    return column;
}

// The bar with its measures and the barline that is not kept.
ObjectList CSystemManager::ListColumn(const CSystem& bar, KeptBarline kept) const
{
    ObjectList roots = {m_bars[bar.m_index].get(), kept == KeptBarline::Start ? bar.m_endBarline : bar.m_startBarline};
    for (CMeasure* measure : bar.GetMeasures())
        roots.push_back(measure);
    return roots;
}

CSystem* CSystemManager::PutColumn(TColumn column, int index, KeptBarline kept)
{
    CSystem& bar = *column.bar;
    bar.m_owner = column.barline->m_owner = &m_part;
    m_bars.insert(m_bars.begin() + index, std::move(column.bar));
    m_barlines.insert(m_barlines.begin() + index + (kept == KeptBarline::Start ? 1 : 0), std::move(column.barline));
    for (const auto& staff : m_staves) {
        std::unique_ptr<CMeasure>& measure = column.measures[staff->m_index];
        measure->m_owner = staff.get();
        staff->m_measures.insert(staff->m_measures.begin() + index, std::move(measure));
    }
    Relink(index);

    if (CScore* score = m_part.GetScore()) {
        const ObjectList objects = WithDescendants(ListColumn(bar, kept));
        score->Register(objects);
        MendSeam(index);
        CScore::LinkAll(objects);
    }
    return &bar;
}

CSystem* CSystemManager::AddSystem(int index, KeptBarline kept)
{
    index = std::clamp(index, 0, GetSystemCount());
    return PutColumn(MakeColumn(*m_part.GetScore()), index, index == 0 ? KeptBarline::End : kept);
}

CSystem* CSystemManager::InsertSystem(CUndoTransaction& transaction, int index, KeptBarline kept)
{
    index = std::clamp(index, 0, GetSystemCount());
    return transaction.Do<COpSystemIns>(m_part, index, kept) ? GetSystem(index) : nullptr;
}

void CSystemManager::TakeLayoutFromNeighbour(CSystem& bar) const
{
    const CSystem& model = bar.GetPrev() ? *bar.GetPrev() : *bar.GetNext();
    for (const BarParam which : {BarParam::SystemGap, BarParam::RightIndent, BarParam::PartNameIndent})
        bar.SetParam(which, model.GetParam(which));
    for (const auto& staff : m_staves) {
        CMeasure& measure = *staff->GetMeasure(bar.m_index);
        const CMeasure& neighbour = *staff->GetMeasure(model.m_index);
        measure.m_params = neighbour.m_params;
        measure.m_visible = neighbour.m_visible && !staff->IsOssia();
    }
}

void CSystemManager::RemoveSystem(CSystem& bar, KeptBarline kept)
{
    if (bar.GetPart() != &m_part || GetSystemCount() < 2)
        return;
    CScore& score = *m_part.GetScore();
    const int index = bar.m_index;
    CScore::UnlinkAll(WithDescendants(ListColumn(bar, kept)));

    for (const auto& staff : m_staves)
        score.Discard(TakeAt(staff->m_measures, index));
    score.Discard(TakeAt(m_barlines, index + (kept == KeptBarline::Start ? 1 : 0)));
    score.Discard(TakeAt(m_bars, index));
    Relink(index);
    MendSeam(index);
}

void CSystemManager::Relink(int firstBar)
{
    firstBar = std::max(firstBar - 1, 0);
    for (int index = firstBar; index < GetSystemCount(); ++index) {
        CSystem& bar = *m_bars[index];
        bar.m_index = index;
        bar.m_startBarline = m_barlines[index].get();
        bar.m_endBarline = m_barlines[index + 1].get();
        bar.m_startBarline->m_rightBar = bar.m_endBarline->m_leftBar = &bar;
    }
    m_barlines.front()->m_leftBar = m_barlines.back()->m_rightBar = nullptr;
    for (const auto& staff : m_staves) {
        for (int index = firstBar; index < GetSystemCount(); ++index)
            staff->m_measures[index]->m_system = m_bars[index].get();
    }
    NumberBars(firstBar);
}

// Carries the signs over the place where a bar has come or gone, and reports the bars around it.
void CSystemManager::MendSeam(int barIndex)
{
    CarryTimeForward(barIndex);
    for (const auto& staff : m_staves)
        staff->CarrySignsForward(barIndex);

    m_part.GetScore()->GetChanges().NoteStructure();
    for (int index = barIndex - 1; index <= barIndex + 1; ++index) {
        if (CSystem* bar = GetSystem(index))
            bar->SoundChanged();
    }
}

bool CSystemManager::TakeOverTime(CSystem& bar) const
{
    const CSystem* previous = GetSystem(bar.m_index - 1);
    CChunk* inForce = bar.m_ownTime ? bar.m_ownTime.get() : previous ? previous->m_timeInForce : nullptr;
    return std::exchange(bar.m_timeInForce, inForce) != inForce;
}

void CSystemManager::CarryTimeForward(int firstBar)
{
    for (int index = firstBar; CSystem* bar = GetSystem(index); ++index) {
        if (TakeOverTime(*bar))
            bar->SoundChanged();
        else if (index > firstBar)
            break;
    }
}

void CSystemManager::CarryEverythingForward(int firstBar)
{
    for (int index = firstBar; index < GetSystemCount(); ++index) {
        TakeOverTime(*m_bars[index]);
        for (const auto& staff : m_staves)
            staff->m_measures[index]->TakeOverFrom(staff->GetMeasure(index - 1));
    }
}

CStaff* CSystemManager::AddStaff(int index, OssiaKind ossia)
{
    if (!CanAddStaff())
        return nullptr;
    CScore& score = *m_part.GetScore();
    auto staff = std::make_unique<CStaff>(score.NewObjectId(), ossia);
    for (int bar = 0; bar < GetSystemCount(); ++bar)
        staff->m_measures.emplace_back(std::make_unique<CMeasure>(score.NewObjectId()))->m_owner = staff.get();
    return PutStaff(std::move(staff), std::clamp(index, 0, GetStaffCount()));
}

CStaff* CSystemManager::PutStaff(std::unique_ptr<CStaff> newStaff, int index)
{
    CStaff& staff = **m_staves.insert(m_staves.begin() + index, std::move(newStaff));
    staff.m_owner = &m_part;
    NumberStaves();
    for (int bar = 0; bar < GetSystemCount(); ++bar) {
        staff.m_measures[bar]->m_system = m_bars[bar].get();
        staff.m_measures[bar]->TakeOverFrom(staff.GetMeasure(bar - 1));
    }

    const ObjectList objects = WithDescendants({&staff});
    m_part.GetScore()->Register(objects);
    CScore::LinkAll(objects);
    m_part.SoundChanged();
    return &staff;
}

CStaff* CSystemManager::InsertStaff(CUndoTransaction& transaction, int index, OssiaKind ossia, const CStaff* model)
{
    index = std::clamp(index, 0, GetStaffCount());
    const CUndoGroup group(transaction, "Create staff");
    if (!transaction.Do<COpStaffIns>(m_part, index, ossia))
        return nullptr;

    CStaff* staff = GetStaff(index);
    if (!model)
        return staff;
    for (const auto& measure : model->GetMeasures()) {
        if (CMeasure* own = staff->GetMeasure(measure->GetBarIndex()))
            measure->CopyLayoutTo(transaction, *own);
    }
    if (const CMeasureChunk* clef = model->GetMeasure(0)->FindChunk(tag::kClef)) {
        CPasteAssociationsMap associations;
        std::unique_ptr<CMeasureChunk> copy = Clone(*clef, {transaction, associations});
        copy->SetPosition(0);
        transaction.Insert(*staff->GetMeasure(0), std::move(copy));
    }
    return staff;
}

void CSystemManager::RemoveStaff(CStaff& staff)
{
    if (staff.GetPart() != &m_part || !CanDeleteStaff())
        return;
    CScore::UnlinkAll(WithDescendants({&staff}));
    m_part.GetScore()->Discard(TakeAt(m_staves, staff.m_index));
    NumberStaves();
    m_part.SoundChanged();
}

void CSystemManager::NumberStaves()
{
    for (int index = 0; index < GetStaffCount(); ++index)
        m_staves[index]->m_index = index;
}

void CSystemManager::SwapMeasures(CUndoTransaction& transaction, CMeasure& first, CMeasure& second)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CScoreObject* object : WithDescendants({&first, &second})) {
        if (object->GetTag() == tag::kArpeggio)
            object->DissolveLinks(transaction);
    }
    transaction.Do<COpSwapMeasures>(first, second);
}

void CSystemManager::SwapMeasures(CMeasure& first, CMeasure& second)
{
    std::swap(first.GetStaff()->m_measures[first.GetBarIndex()], second.GetStaff()->m_measures[second.GetBarIndex()]);
    std::swap(first.m_owner, second.m_owner);
    std::swap(first.m_system, second.m_system);

    m_part.GetScore()->GetChanges().NoteStructure();
    const bool inOrder = first.GetBarIndex() <= second.GetBarIndex();
    for (CMeasure* measure : {inOrder ? &first : &second, inOrder ? &second : &first}) {
        measure->GetStaff()->CarrySignsForward(measure->GetBarIndex());
        measure->SoundChanged();
    }
}

void CSystemManager::TakeBarsOf(CSystemManager& other)
{
    if (other.GetStaffCount() != GetStaffCount() || other.m_bars.empty())
        return;
    CScore& score = *m_part.GetScore();
    if (CScore* oldScore = other.m_part.GetScore())
        oldScore->Unregister(WithDescendants(other.m_part.GetChildren()));

    const int firstNewBar = GetSystemCount();
    ObjectList moved;
    const auto takeAll = [&moved](auto& from, auto& to, CScoreObject& owner) {
        for (auto& object : from) {
            object->m_owner = &owner;
            moved.push_back(object.get());
            to.push_back(std::move(object));
        }
        from.clear();
    };
    other.m_barlines.erase(other.m_barlines.begin());
    takeAll(other.m_barlines, m_barlines, m_part);
    takeAll(other.m_bars, m_bars, m_part);
    for (const auto& staff : m_staves) {
        CStaff& source = *other.m_staves[staff->m_index];
        takeAll(source.m_measures, staff->m_measures, *staff);
        takeAll(source.m_spanners, staff->m_spanners, *staff);
        std::ranges::sort(staff->m_spanners, {}, &CLongChunkData::GetId);
    }
    other.m_staves.clear();

    Relink(firstNewBar);
    CarryEverythingForward(firstNewBar);
    const ObjectList objects = WithDescendants(moved);
    score.Register(objects);
    CScore::LinkAll(objects);
    MendSeam(firstNewBar);
    for (int index = firstNewBar; index < GetSystemCount(); ++index)
        m_bars[index]->SoundChanged();
}

void CSystemManager::Clear(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    const std::vector<CStaff*> staves = PointersTo(m_staves);
    for (auto staff = staves.rbegin(); staff != staves.rend(); ++staff)
        (*staff)->Delete(transaction);
    while (GetLastSystem()->Delete(transaction, KeptBarline::Start)) {
    }
    GetFirstSystem()->Clear(transaction);
}

} // namespace notavio
