#include "model/score/enf_object_list.h"

#include "base/progress.h"
#include "model/score/enf_write_stream.h"
#include "model/score/record_factory.h"
#include "model/score/score.h"

namespace notavio {

namespace {

constexpr std::size_t kRecordsPerStep = 1024;

const CScoreObject* RootOf(const CScoreObject* object)
{
    while (object->GetOwner())
        object = object->GetOwner();
    return object;
}

} // namespace

bool CENFObjectList::ReadRecords(CENFReadStream& stream, IProgress* progress)
{
    std::vector<TFrame> frames;
    std::unordered_map<ObjectId, std::size_t> lastFrameWithId;
    while (!stream.AtEnd()) {
        frames.push_back(ReadFrame(stream));
        lastFrameWithId[frames.back().id] = frames.size() - 1;
    }

    CProgress unwatched;
    CProgressRange range(progress ? *progress : unwatched, static_cast<int>(frames.size() / kRecordsPerStep) + 1);
    const CByteReader atEnd = stream.m_reader;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (i % kRecordsPerStep == 0 && !range.Step())
            return false;
        if (lastFrameWithId[frames[i].id] == i)
            ReadRecord(stream, frames[i]);
    }
    stream.m_reader = atEnd;
    return true;
}

CENFObjectList::TFrame CENFObjectList::ReadFrame(CENFReadStream& stream)
{
    const KindTag kind = stream.ReadU32();
    std::size_t length = stream.ReadBE(2);
    const ObjectId id = stream.ReadU32();
    std::size_t headerSize = kEnfRecordHeaderSize;
    if (length == kEnfLongRecord) {
        length = stream.ReadU32();
        headerSize += sizeof(std::uint32_t);
    }
    stream.Require(length >= headerSize, "length of a record");
    return {kind, id, stream.Take(length - headerSize)};
}

void CENFObjectList::ReadRecord(CENFReadStream& stream, const TFrame& frame)
{
    std::unique_ptr<CScoreObject> created = CreateScoreObject(frame.kind, frame.id);
    if (!created) {
        m_skippedIds.insert(frame.id);
        return;
    }
    stream.Require(frame.id != kNoId, "record without an id");
    CScoreObject& object = *created;
    m_indexById[frame.id] = m_objects.size();
    m_objects.push_back(&object);
    m_unowned.push_back(std::move(created));

    const std::size_t firstLink = stream.m_pendingLinks.size();
    stream.m_reader = CByteReader(frame.body, ByteOrder::BigEndian);
    object.Read(stream);
    for (std::size_t i = firstLink; i < stream.m_pendingLinks.size(); ++i)
        stream.m_pendingLinks[i].source = &object;
}

void CENFObjectList::Renumber(CScore& idSource)
{
    for (CScoreObject* object : m_objects)
        object->m_id = idSource.NewObjectId();
}

void CENFObjectList::ResolveLinks(CENFReadStream& stream, MissingLinks missing, const Lookup& outside)
{
    for (const CENFReadStream::TPendingLink& link : stream.m_pendingLinks)
        ResolveLink(stream, link, missing, outside);
    CheckOwners(stream, missing);
    if (!outside)
        CheckLinksStayInTheirTree(stream);
    stream.m_pendingLinks.clear();
    stream.m_namedOwners.clear();

    for (CScoreObject* object : m_objects)
        object->AfterLoad(stream);
}

void CENFObjectList::ResolveLink(CENFReadStream& stream, const CENFReadStream::TPendingLink& link, MissingLinks missing,
                                 const Lookup& outside)
{
    const auto found = m_indexById.find(link.id);
    if (found == m_indexById.end()) {
        if (CScoreObject* object = outside && !link.newOwner ? outside(link.id) : nullptr)
            link.take(*object);
        else
            stream.Require(missing == MissingLinks::Drop || m_skippedIds.contains(link.id), "missing record");
        return;
    }

    CScoreObject& object = *m_objects[found->second];
    if (!link.newOwner) {
        link.take(object);
        return;
    }
    std::unique_ptr<CScoreObject>& unowned = m_unowned[found->second];
    stream.Require(unowned && RootOf(link.newOwner) != &object, "symbol with two owners");
    link.take(object);
    unowned.release()->m_owner = link.newOwner;
}

void CENFObjectList::CheckOwners(const CENFReadStream& stream, MissingLinks missing) const
{
    if (missing == MissingLinks::Drop)
        return;
    for (const auto& [child, ownerId] : stream.m_namedOwners)
        stream.Require(!child->GetOwner() || child->GetOwner() == FindStored(ownerId), "symbol in the wrong place");
}

// A part can be deleted or moved on its own, so nothing may lead from one part into another.
void CENFObjectList::CheckLinksStayInTheirTree(const CENFReadStream& stream) const
{
    for (const CENFReadStream::TPendingLink& link : stream.m_pendingLinks) {
        const CScoreObject* target = FindStored(link.id);
        stream.Require(!target || RootOf(target) == RootOf(link.source), "link that leaves its part");
    }
}

CScoreObject* CENFObjectList::FindStored(ObjectId id) const
{
    const auto found = m_indexById.find(id);
    return found == m_indexById.end() ? nullptr : m_objects[found->second];
}

std::vector<std::unique_ptr<CScoreObject>> CENFObjectList::TakeRoots()
{
    std::vector<std::unique_ptr<CScoreObject>> roots;
    for (std::unique_ptr<CScoreObject>& object : m_unowned) {
        if (object)
            roots.push_back(std::move(object));
    }
    return roots;
}

void CSnapshot::Take(const ObjectList& roots)
{
    CENFWriteStream stream;
    for (const CScoreObject* root : roots)
        root->Write(stream);
    m_records = stream.GetBytes();
}

std::vector<std::unique_ptr<CScoreObject>> CSnapshot::Restore(CScore& score) const
{
    try {
        CENFReadStream stream(m_records);
        CENFObjectList list;
        list.ReadRecords(stream);
        list.ResolveLinks(stream, CENFObjectList::MissingLinks::Refuse,
                          [&score](ObjectId id) { return score.FindObject(id); });
        return list.TakeRoots();
    } catch (const CENFError&) {
        return {};
    }
}

} // namespace notavio
