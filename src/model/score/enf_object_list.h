#pragma once

// Turns a run of ENF records into objects. Loading a file, undoing a deletion, cloning a symbol and filling the paste
// buffer all go through it:  ReadRecords, perhaps Renumber, ResolveLinks, TakeRoots.

#include "model/score/enf_read_stream.h"

#include <unordered_map>
#include <unordered_set>

namespace notavio {

class IProgress;

class CENFObjectList {
public:
    // Finds an object that is linked to but not among the records; may give null.
    using Lookup = std::function<CScoreObject*(ObjectId)>;
    enum class MissingLinks { Refuse, Drop };

    // To the end of the stream. Records of unknown kinds are skipped. False when cancelled.
    bool ReadRecords(CENFReadStream& stream, IProgress* progress = nullptr);
    // Fills in the links, hands the children to their owners and runs AfterLoad on every object.
    void ResolveLinks(CENFReadStream& stream, MissingLinks missing, const Lookup& outside = {});
    // Gives the objects new ids, in the order of their records.
    void Renumber(CScore& idSource);

    // In the order of their records.
    const ObjectList& GetObjects() const { return m_objects; }
    // By the id in the stream.
    CScoreObject* FindStored(ObjectId id) const;
    // The objects that no other record owns.
    std::vector<std::unique_ptr<CScoreObject>> TakeRoots();

private:
    struct TFrame {
        KindTag kind;
        ObjectId id;
        TByteSpan body;
    };

    static TFrame ReadFrame(CENFReadStream& stream);
    void ReadRecord(CENFReadStream& stream, const TFrame& frame);
    void ResolveLink(CENFReadStream& stream, const CENFReadStream::TPendingLink& link, MissingLinks missing,
                     const Lookup& outside);
    void CheckLinksStayInTheirTree(const CENFReadStream& stream) const;
    void CheckOwners(const CENFReadStream& stream, MissingLinks missing) const;

    ObjectList m_objects;
    std::vector<std::unique_ptr<CScoreObject>> m_unowned; // Parallel to m_objects; null once an owner has taken it.
    std::unordered_map<ObjectId, std::size_t> m_indexById;
    std::unordered_set<ObjectId> m_skippedIds;
};

// The records of objects that are out of their score, from which they can be made again.
class CSnapshot {
public:
    bool IsEmpty() const { return m_records.empty(); }
    void Take(const ObjectList& roots);
    // With their old ids and in the old order, linked to the objects of the score. Empty when a link leads nowhere.
    std::vector<std::unique_ptr<CScoreObject>> Restore(CScore& score) const;

private:
    TBytes m_records;
};

} // namespace notavio
