#include "model/score/score.h"

#include "model/operations/score_operations.h"
#include "model/score/score_document.h"

#include <ranges>
#include <utility>

namespace notavio {

CScore::CScore(CScoreDocument* document)
    : CScoreObject(kNoId, tag::kScore), m_document(document), m_textStyles(std::make_unique<CETextStyleMgr>())
{
    m_id = NewObjectId();
    Register({this});
}

CScore::~CScore() = default;

ObjectId CScore::NewObjectId()
{
    return m_document ? m_document->NewObjectId() : ++m_ownIdCounter;
}

CScoreObject* CScore::FindObject(ObjectId id) const
{
    const auto found = m_objects.find(id);
    return found == m_objects.end() ? nullptr : found->second;
}

CPart* CScore::GetPart(int index) const
{
    return index >= 0 && index < GetPartCount() ? m_parts[index].get() : nullptr;
}

CPart* CScore::FindPartById(ObjectId id) const
{
    return Find<CPart>(id);
}

int CScore::FindPartIndex(const CPart* part) const
{
    const auto found = std::ranges::find(m_parts, part, &std::unique_ptr<CPart>::get);
    return found == m_parts.end() ? -1 : static_cast<int>(found - m_parts.begin());
}

CPart* CScore::GetCurrentPart() const
{
    CPart* chosen = FindPartById(m_currentPartId);
    return chosen ? chosen : GetPart(0);
}

void CScore::SetCurrentPart(const CPart* part)
{
    m_currentPartId = part ? part->GetId() : kNoId;
}

CPart* CScore::InsertPart(CUndoTransaction& transaction, int index)
{
    index = std::clamp(index, 0, GetPartCount());
    const CUndoGroup group(transaction, "Insert part");
    return transaction.Do<COpPartIns>(*this, index) ? GetPart(index) : nullptr;
}

bool CScore::DeletePart(CUndoTransaction& transaction, CPart& part)
{
    const CUndoGroup group(transaction, "Delete part");
    return part.GetScore() == this && transaction.Do<COpPartDel>(part);
}

CPart* CScore::AddPart()
{
    return InsertPart(GetPartCount(), std::make_unique<CPart>(*this));
}

CPart* CScore::InsertPart(int index, std::unique_ptr<CPart> newPart)
{
    CPart& part = **m_parts.insert(m_parts.begin() + std::clamp(index, 0, GetPartCount()), std::move(newPart));
    part.m_owner = this;
    ObjectList objects;
    part.CollectObjects(objects);
    Register(objects);
    part.GetSystemManager().NumberBars();
    LinkAll(objects);
    part.SoundChanged();
    TouchLayout();
    return &part;
}

std::unique_ptr<CPart> CScore::TakePart(CPart& part)
{
    std::unique_ptr<CPart> taken = TakeFrom(m_parts, part);
    if (taken) {
        ObjectList objects;
        part.CollectObjects(objects);
        Unregister(objects);
        part.m_owner = nullptr;
        m_changes.NoteStructure();
        TouchLayout();
    }
    return taken;
}

std::unique_ptr<CScoreObject> CScore::Release(CScoreObject& child)
{
    m_changes.NoteStructure();
    TouchLayout();
    return TakeFrom(m_parts, child);
}

void CScore::ChangeDefaultTempo(CUndoTransaction& transaction, const TTempo& tempo)
{
    const CUndoGroup group(transaction, "Set default tempo");
    transaction.Do<COpScoreDefaultTempo>(*this, tempo);
}

void CScore::SetDefaultTempo(const TTempo& tempo)
{
    constexpr int kFastest = 0xFFFF;
    m_defaultTempo = {NoteValueOfCode(DurationCode(tempo.unit)), std::clamp(tempo.dots, 0, kMaxDots),
                      std::clamp(tempo.beatsPerMinute, 1, kFastest)};
}

int CScore::GetParam(ScoreParam which) const
{
    return which == ScoreParam::RecognizedLayout && m_hasRecognizedLayout;
}

void CScore::SetParam(ScoreParam which, int value)
{
    if (which == ScoreParam::RecognizedLayout)
        m_hasRecognizedLayout = value != 0;
}

void CScore::ChangeParam(CUndoTransaction& transaction, ScoreParam which, int value)
{
    transaction.Do<COpScoreParam>(*this, which, value);
}

void CScore::SetTextStyles(const CETextStyleMgr& styles)
{
    *m_textStyles = styles;
}

void CScore::TouchLayout()
{
    if (++m_layoutCounter == 0)
        ++m_layoutCounter;
}

void CScore::UpdateAllMeasures()
{
    for (const auto& part : m_parts)
        part->GetSystemManager().NumberBars();
    SoundChanged();
    UpdateStale();
}

void CScore::FreeRemovedObjects()
{
    m_removedObjects.clear();
}

void CScore::ListChildren(ObjectList& children) const
{
    for (const auto& part : m_parts)
        children.push_back(part.get());
}

void CScore::ListAffectedMeasures(std::vector<CMeasure*>& measures) const
{
    for (const auto& part : m_parts)
        part->ListAffectedMeasures(measures);
}

void CScore::Register(const ObjectList& objects)
{
    for (CScoreObject* object : objects) {
        object->m_score = this;
        m_objects[object->m_id] = object;
        m_changes.NoteArrival(*object);
    }
}

void CScore::LinkAll(const ObjectList& objects)
{
    for (CScoreObject* object : objects) {
        if (!object->m_removed && !std::exchange(object->m_linked, true))
            object->Link();
    }
}

void CScore::UnlinkAll(const ObjectList& objects)
{
    for (CScoreObject* object : objects | std::views::reverse) {
        if (std::exchange(object->m_linked, false))
            object->Unlink();
    }
}

void CScore::Unregister(const ObjectList& objects)
{
    for (CScoreObject* object : objects) {
        m_objects.erase(object->m_id);
        object->m_score = nullptr;
        object->ReleaseDisplay();
    }
}

void CScore::Discard(std::unique_ptr<CScoreObject> root)
{
    if (!root)
        return;
    ObjectList objects;
    root->CollectObjects(objects);
    Unregister(objects);
    for (CScoreObject* object : objects)
        object->m_removed = true;
    root->m_owner = nullptr;
    m_removedObjects.push_back(std::move(root));
}

} // namespace notavio
