#include "model/score/score_changes.h"

#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/symbols/long_chunk.h"

#include <tuple>
#include <utility>

namespace notavio {

namespace {

bool ShapesTheScore(const CScoreObject& object)
{
    const KindTag kind = object.GetTag();
    return kind == tag::kScore || kind == tag::kPart || kind == tag::kStaff;
}

std::vector<CMeasure*> MeasuresOf(const CScoreObject& object)
{
    std::vector<CMeasure*> measures;
    object.ListAffectedMeasures(measures);
    return measures;
}

// Empties the set and gives those of its objects that are still in the score, in the order of a key.
template <class T, class KeyOf>
std::vector<T*> TakeSorted(const CScore& score, std::unordered_set<ObjectId>& ids, KeyOf keyOf)
{
    std::vector<std::pair<std::invoke_result_t<KeyOf, const T&>, T*>> keyed;
    for (const ObjectId id : std::exchange(ids, {})) {
        if (T* object = score.Find<T>(id))
            keyed.emplace_back(keyOf(*object), object);
    }
    std::ranges::sort(keyed);
    std::vector<T*> objects;
    for (const auto& entry : keyed)
        objects.push_back(entry.second);
    return objects;
}

const CLongChunkData* SpannerOf(const CMeasureChunk& chunk)
{
    if (chunk.IsLongChunk())
        return static_cast<const CLongChunk&>(chunk).GetData();
    return chunk.IsLongChunkEnd() ? static_cast<const CLongChunkEnd&>(chunk).GetData() : nullptr;
}

} // namespace

void CScoreChanges::NoteArrival(const CScoreObject& object)
{
    if (HasRole(object.GetTag(), SpannerRole::Data))
        m_staleSpanners.insert(object.GetId());
}

void CScoreChanges::NoteSound(const CScoreObject& object)
{
    if (ShapesTheScore(object))
        NoteStructure();
    if (m_pass == Pass::None)
        NoteArrival(object);
    for (const CMeasure* measure : MeasuresOf(object)) {
        const CSystem& bar = *measure->GetSystem();
        m_soundMeasures.insert(measure->GetId());
        NoteBar(bar);
        bar.SetTimingCurrent(false);
        if (m_pass != Pass::Measures)
            m_staleBars.insert(bar.GetId());
    }
}

void CScoreChanges::NoteLooks(const CScoreObject& object)
{
    if (ShapesTheScore(object))
        m_looks.structure = m_layout.structure = true;
    for (const CMeasure* measure : MeasuresOf(object))
        NoteBar(*measure->GetSystem());
}

void CScoreChanges::NoteStructure()
{
    m_soundStructure = m_looks.structure = m_layout.structure = true;
}

void CScoreChanges::NoteBar(const CSystem& bar)
{
    m_looks.bars.insert(bar.GetId());
    m_layout.bars.insert(bar.GetId());
}

TSoundChanges CScoreChanges::TakeSound()
{
    const auto place = [](const CMeasure& measure) {
        return std::tuple(measure.GetPart()->GetIndex(), measure.GetBarIndex(), measure.GetStaff()->GetIndex());
    };
    return {std::exchange(m_soundStructure, false), TakeSorted<CMeasure>(m_score, m_soundMeasures, place)};
}

TLooksChanges CScoreChanges::TakeLooks()
{
    return Take(m_looks);
}

TLooksChanges CScoreChanges::TakeLayout()
{
    return Take(m_layout);
}

TLooksChanges CScoreChanges::Take(TLooksShare& share) const
{
    return {std::exchange(share.structure, false), TakeBars(share.bars)};
}

std::vector<CSystem*> CScoreChanges::TakeBars(IdSet& ids) const
{
    return TakeSorted<CSystem>(m_score, ids,
                               [](const CSystem& bar) { return std::pair(bar.GetPart()->GetIndex(), bar.GetIndex()); });
}

// Spanners come first, since the lengths of notes depend on their tuplets.
void CScoreChanges::UpdateStale()
{
    if (m_pass != Pass::None || (m_staleBars.empty() && m_staleSpanners.empty()))
        return;
    m_pass = Pass::Spanners;
    RebuildStaleSpanners();
    m_pass = Pass::Measures;
    for (CSystem* bar : TakeBars(m_staleBars)) {
        bar->SetTimingCurrent(false);
        bar->UpdateMeasures();
    }
    m_pass = Pass::None;
}

void CScoreChanges::RebuildStaleSpanners()
{
    for (const ObjectId id : m_staleBars) {
        const CSystem* bar = m_score.Find<CSystem>(id);
        for (const CMeasure* measure : bar ? bar->GetMeasures() : std::vector<CMeasure*>()) {
            for (const auto& chunk : measure->GetChunks()) {
                if (const CLongChunkData* spanner = SpannerOf(*chunk))
                    m_staleSpanners.insert(spanner->GetId());
            }
        }
    }
    for (CLongChunkData* spanner :
         TakeSorted<CLongChunkData>(m_score, m_staleSpanners, std::mem_fn(&CScoreObject::GetId)))
        spanner->Rebuild();
}

} // namespace notavio
