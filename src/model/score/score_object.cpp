#include "model/score/score_object.h"

#include "model/score/enf_write_stream.h"
#include "model/score/measure.h"
#include "model/score/score.h"
#include "model/score/score_document.h"

namespace notavio {

CScoreObject::CScoreObject(ObjectId id, KindTag kind) : m_tag(kind), m_id(id) {}

CScoreObject::~CScoreObject() = default;

CMeasure* CScoreObject::GetMeasure() const
{
    return m_owner ? m_owner->GetMeasure() : nullptr;
}

const IPropertiesOwner& CScoreObject::GetDocumentProperties() const
{
    if (m_score && m_score->GetDocument())
        return m_score->GetDocument()->GetProperties();
    return AppSettings();
}

CScoreObject* CScoreObject::AddChild(std::unique_ptr<CScoreObject> child)
{
    if (!child || m_removed || !CanAdopt(*child))
        return nullptr;
    CScoreObject& added = *child;
    added.m_owner = this;
    Adopt(std::move(child));
    if (m_score) {
        ObjectList objects;
        added.CollectObjects(objects);
        m_score->Register(objects);
        CScore::LinkAll(objects);
        added.ReportChange();
        OnChildrenChanged(added);
    }
    return &added;
}

void CScoreObject::RemoveChild(CScoreObject& child)
{
    if (child.m_owner != this)
        return;
    if (!m_score) {
        Release(child);
        return;
    }

    std::vector<CMeasure*> measures;
    child.ListAffectedMeasures(measures);
    ObjectList objects;
    child.CollectObjects(objects);
    CScore::UnlinkAll(objects);
    m_score->Discard(Release(child));

    for (CMeasure* measure : measures) {
        if (child.IsStored())
            measure->SoundChanged();
        else
            measure->LooksChanged();
    }
    OnChildrenChanged(child);
}

bool CScoreObject::MoveTo(CScoreObject& newOwner)
{
    if (m_owner == &newOwner)
        return true;
    if (!m_owner || newOwner.m_score != m_score || !newOwner.CanAdopt(*this))
        return false;

    CScoreObject& oldOwner = *m_owner;
    ReportChange();
    std::unique_ptr<CScoreObject> self = oldOwner.Release(*this);
    m_owner = &newOwner;
    newOwner.Adopt(std::move(self));
    if (m_score) {
        ReportChange();
        oldOwner.OnChildrenChanged(*this);
        newOwner.OnChildrenChanged(*this);
        OnMoved(oldOwner);
    }
    return true;
}

void CScoreObject::ListChildren(ObjectList&) const {}

ObjectList CScoreObject::GetChildren() const
{
    ObjectList children;
    ListChildren(children);
    return children;
}

void CScoreObject::CollectObjects(ObjectList& objects)
{
    objects.push_back(this);
    for (CScoreObject* child : GetChildren())
        child->CollectObjects(objects);
}

CScoreObject* CScoreObject::FindChildById(ObjectId id) const
{
    if (m_score) {
        CScoreObject* found = m_score->FindObject(id);
        return found && found->m_owner == this ? found : nullptr;
    }
    const ObjectList children = GetChildren();
    const auto found = std::ranges::find(children, id, &CScoreObject::GetId);
    return found == children.end() ? nullptr : *found;
}

void CScoreObject::DissolveLinks(CUndoTransaction&) {}

bool CScoreObject::RemoveIfEmpty()
{
    return false;
}

void CScoreObject::SoundChanged()
{
    if (m_score)
        m_score->GetChanges().NoteSound(*this);
}

void CScoreObject::LooksChanged()
{
    if (m_score)
        m_score->GetChanges().NoteLooks(*this);
}

// What is not stored follows from what is, so its coming and going cannot change the sound.
void CScoreObject::ReportChange()
{
    if (IsStored())
        SoundChanged();
    else
        LooksChanged();
}

void CScoreObject::ListAffectedMeasures(std::vector<CMeasure*>& measures) const
{
    const std::size_t first = measures.size();
    if (CMeasure* own = GetMeasure())
        measures.push_back(own);
    else if (m_owner)
        m_owner->ListAffectedMeasures(measures);

    const std::size_t last = measures.size();
    for (std::size_t i = first; i < last; ++i) {
        for (CMeasure* next = measures[i]->GetNext(); next && next->IsGovernedBy(*this); next = next->GetNext())
            measures.push_back(next);
    }
}

void CScoreObject::Select()
{
    m_selected = true;
}

void CScoreObject::Deselect()
{
    m_selected = false;
}

void CScoreObject::Highlight()
{
    m_highlighted = true;
}

void CScoreObject::Unhighlight()
{
    m_highlighted = false;
}

void CScoreObject::UnhighlightAll()
{
    Unhighlight();
    for (CScoreObject* child : GetChildren())
        child->UnhighlightAll();
}

void CScoreObject::SetMarked(bool marked)
{
    m_marked = marked;
    for (CScoreObject* child : GetChildren())
        child->SetMarked(marked);
}

bool CScoreObject::UpdateMark()
{
    bool chosen = IsSelected();
    for (CScoreObject* child : GetChildren())
        chosen = child->UpdateMark() || chosen;
    m_marked = chosen;
    return chosen;
}

void CScoreObject::Write(CENFWriteStream& stream) const
{
    if (!stream.Includes(*this))
        return;
    stream.BeginRecord(m_tag, m_id);
    WriteBody(stream);
    stream.EndRecord();
    for (const CScoreObject* child : GetChildren())
        child->Write(stream);
}

void CScoreObject::WriteBody(CENFWriteStream&) const {}

void CScoreObject::Read(CENFReadStream&) {}

void CScoreObject::AfterLoad(CENFReadStream&) {}

bool CScoreObject::CanAdopt(const CScoreObject&) const
{
    return false;
}

void CScoreObject::Adopt(std::unique_ptr<CScoreObject>) {}

std::unique_ptr<CScoreObject> CScoreObject::Release(CScoreObject&)
{
    return nullptr;
}

void CScoreObject::OnChildrenChanged(CScoreObject&) {}

void CScoreObject::OnMoved(CScoreObject&) {}

void CScoreObject::Link() {}

void CScoreObject::Unlink() {}

} // namespace notavio
