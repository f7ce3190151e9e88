#pragma once

// The base of everything in a score. The objects form a tree:
//
//     score > part > staff > measure > symbol (> stem > note)
//                    staff > spanner
//             part > bar > time signature
//             part > barline > jump
//
// Owners hold their children by unique_ptr; every other pointer is a link. An object that is taken out of a score is
// unlinked at once but stays in memory until the edit is over, so it may delete itself in mid-call, and a loop over a
// copied list can ask IsRemoved(). Destructors never touch other objects, so a score can be torn down in any order.
//
// Undoing a deletion reads the object back from its own ENF record, with its old id. Whatever is stored therefore
// comes back without further code, and whatever is not stored must follow from what is.

#include "model/midi/sync_object.h"
#include "model/score/kind_tags.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace notavio {

class CENFReadStream;
class CENFWriteStream;
class CMeasure;
class CScore;
class CScoreObject;
class CUndoTransaction;
class IPropertiesOwner;

using ObjectList = std::vector<CScoreObject*>;

class CScoreObject : public CScoreSyncObject {
public:
    CScoreObject(ObjectId id, KindTag kind);
    CScoreObject(const CScoreObject&) = delete;
    CScoreObject& operator=(const CScoreObject&) = delete;
    ~CScoreObject() override;

    KindTag GetTag() const { return m_tag; }
    ObjectId GetId() const { return m_id; }
    virtual int GetSubType() const { return 0; }

    CScoreObject* GetOwner() const { return m_owner; }
    // Null until the object has entered a score, and after it has left.
    CScore* GetScore() const { return m_score; }
    bool IsRemoved() const { return m_removed; }
    // The measure the object stands in, directly or through its owners; null for what belongs to no single measure.
    virtual CMeasure* GetMeasure() const;
    // The document's properties, or the defaults outside a document.
    const IPropertiesOwner& GetDocumentProperties() const;

    // The tree. These three record nothing: edits go through CUndoTransaction::Insert and Remove or an operation.
    // Null when this object has no place for the child, which is then destroyed.
    CScoreObject* AddChild(std::unique_ptr<CScoreObject> child);
    void RemoveChild(CScoreObject& child);
    // Changes the owner and keeps all links. False, with nothing changed, when the new owner has no place for it.
    bool MoveTo(CScoreObject& newOwner);

    // Appends the objects this one owns. Their order must follow from their values and ids, not from their history.
    virtual void ListChildren(ObjectList& children) const;
    ObjectList GetChildren() const;
    // Appends this object and everything below it, owners first.
    void CollectObjects(ObjectList& objects);
    CScoreObject* FindChildById(ObjectId id) const;

    // Called on an object and everything below it before it is deleted. Records the removal of links that lead here
    // from outside: a note deletes its ties, a stem leaves its beam.
    virtual void DissolveLinks(CUndoTransaction& transaction);
    // Removes the object, unrecorded, when loading or copying has left it without content. True when it is gone.
    virtual bool RemoveIfEmpty();

    // Reports a change of pitch, time or playback. It marks the measures concerned for the MIDI side, for the next
    // update pass and for redrawing. Adding, removing and the generic operations report by themselves.
    void SoundChanged();
    // Reports a change that only needs laying out and redrawing.
    void LooksChanged();
    // The measures that a change of this object concerns. By default its own, and for a clef, signature or dynamics
    // mark also those that it governs.
    virtual void ListAffectedMeasures(std::vector<CMeasure*>& measures) const;

    virtual bool IsSelected() const { return m_selected; }
    virtual void Select();
    virtual void Deselect();
    virtual bool IsHighlighted() const { return m_highlighted; }
    virtual void Highlight();
    virtual void Unhighlight();
    void UnhighlightAll();

    // Marked objects are those that cut, copy and delete act on. SetMarked includes the children.
    virtual bool IsMarked() const { return m_marked; }
    virtual void SetMarked(bool marked);
    // Marks the object when it is selected or a child is marked. True when it holds something that the user chose.
    virtual bool UpdateMark();

    // False for objects that are rebuilt and never written, such as the drawn pieces of a spanner.
    virtual bool IsStored() const { return true; }
    // True for what a copy of the marked objects always needs, such as staves and barlines.
    virtual bool IsAlwaysCopied() const { return false; }
    // Writes the record, followed by those of the children.
    void Write(CENFWriteStream& stream) const;
    virtual void WriteBody(CENFWriteStream& stream) const;
    // Reads what WriteBody wrote. Links are filled in only once every record has been read.
    virtual void Read(CENFReadStream& stream);
    // Runs when the links are filled in, before Link() and possibly before there is an owner: the place to sort
    // children and to refuse links that make no sense.
    virtual void AfterLoad(CENFReadStream& stream);

protected:
    // An owner implements these three and ListChildren.
    virtual bool CanAdopt(const CScoreObject& child) const;
    virtual void Adopt(std::unique_ptr<CScoreObject> child);
    virtual std::unique_ptr<CScoreObject> Release(CScoreObject& child);
    // Runs in a score after a child has come or gone, when all links are in order again.
    virtual void OnChildrenChanged(CScoreObject& child);
    // Runs in a score after MoveTo.
    virtual void OnMoved(CScoreObject& oldOwner);

    // Runs on every object that enters a score, whether new, loaded or brought back by undo, owners first: makes the
    // objects it links to point back at it.
    virtual void Link();
    // Runs on every object that leaves, children first and still in place: takes back every pointer to it.
    virtual void Unlink();

    void SetOwnMark(bool marked) { m_marked = marked; }

private:
    friend class CENFObjectList;
    friend class CScore;
    friend class CSystemManager;

    virtual void ReleaseDisplay() {}
    void ReportChange();

    KindTag m_tag;
    ObjectId m_id;
    CScoreObject* m_owner = nullptr;
    CScore* m_score = nullptr;
    bool m_linked = false;
    bool m_removed = false;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_marked = false;
};

// For Adopt, where CanAdopt has checked the class.
template <class T>
std::unique_ptr<T> Downcast(std::unique_ptr<CScoreObject> object)
{
    return std::unique_ptr<T>(static_cast<T*>(object.release()));
}

// For Release.
template <class T>
std::unique_ptr<T> TakeFrom(std::vector<std::unique_ptr<T>>& owned, const CScoreObject& child)
{
    const auto found = std::find_if(owned.begin(), owned.end(), [&](const auto& each) { return each.get() == &child; });
    if (found == owned.end())
        return nullptr;
    std::unique_ptr<T> taken = std::move(*found);
    owned.erase(found);
    return taken;
}

// For Adopt: keeps the children in the order of their ids, which undo does not change.
template <class T>
void InsertById(std::vector<std::unique_ptr<T>>& owned, std::unique_ptr<T> child)
{
    const auto place = std::upper_bound(owned.begin(), owned.end(), child->GetId(),
                                        [](ObjectId id, const auto& each) { return id < each->GetId(); });
    owned.insert(place, std::move(child));
}

// A copy to loop over while the list changes.
template <class T>
std::vector<T*> PointersTo(const std::vector<std::unique_ptr<T>>& owned)
{
    std::vector<T*> pointers;
    pointers.reserve(owned.size());
    for (const auto& each : owned)
        pointers.push_back(each.get());
    return pointers;
}

} // namespace notavio
