#include "model/score/paste_context.h"

#include "model/operations/undo_transaction.h"
#include "model/score/enf_object_list.h"
#include "model/score/enf_write_stream.h"
#include "model/score/measure.h"

namespace notavio {

void CPasteAssociationsMap::Clear()
{
    m_copies.clear();
}

void CPasteAssociationsMap::Add(ObjectId sourceId, CScoreObject& copy)
{
    m_copies.try_emplace(sourceId, &copy);
}

CScoreObject* CPasteAssociationsMap::Find(ObjectId sourceId) const
{
    const auto found = m_copies.find(sourceId);
    return found == m_copies.end() || found->second->IsRemoved() ? nullptr : found->second;
}

CMeasure* CPasteAssociationsMap::FindMeasure(ObjectId sourceId) const
{
    return dynamic_cast<CMeasure*>(Find(sourceId));
}

TMeasurePlace FindPastePlace(CMeasure& origin, int x)
{
    CMeasure* measure = &origin;
    for (; x < 0 && measure->GetPrev(); x += kMeasureSpan)
        measure = measure->GetPrev();
    for (; x > kMeasureSpan && measure; x -= kMeasureSpan)
        measure = measure->GetNext();
    return {measure, std::max(x, 0)};
}

std::unique_ptr<CScoreObject> CloneObject(const CScoreObject& source, const TPasteContext& context)
{
    CENFWriteStream records;
    source.Write(records);
    CENFReadStream stream(records);
    CENFObjectList list;
    list.ReadRecords(stream);

    std::vector<ObjectId> sourceIds;
    for (const CScoreObject* copy : list.GetObjects())
        sourceIds.push_back(copy->GetId());
    list.Renumber(context.transaction.GetScore());
    list.ResolveLinks(stream, CENFObjectList::MissingLinks::Drop,
                      [&context](ObjectId id) { return context.associations.Find(id); });
    for (const ObjectId id : sourceIds)
        context.associations.Add(id, *list.FindStored(id));

    std::vector<std::unique_ptr<CScoreObject>> roots = list.TakeRoots();
    return roots.empty() ? nullptr : std::move(roots.front());
}

} // namespace notavio
