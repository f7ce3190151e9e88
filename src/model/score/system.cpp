#include "model/score/system.h"

#include "base/settings/settings.h"
#include "model/operations/chunk_operations.h"
#include "model/operations/container_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/symbols/barline_chunk.h"

namespace notavio {

namespace {

void MoveToStartOf(CUndoTransaction& transaction, CMeasureChunk& clef, CMeasure& target)
{
    transaction.Do<COpMeasureChunkMove>(clef, 0);
    transaction.Do<COpMeasureChunkChangeMeasure>(clef, target);
}

void MakePlain(CUndoTransaction& transaction, CBarlineChunk& barline)
{
    barline.DeleteJumps(transaction);
    barline.SetAltRepeatNum(transaction, 0);
    barline.SetAltRepeatEnd(transaction, false);
    barline.ChangeType(transaction, BarlineType::Single);
    barline.SetParam(transaction, BarlineParam::PageLayout, static_cast<int>(BarlineBreak::Default));
    barline.SetParam(transaction, BarlineParam::RepeatCount, CBarlineChunk::kDefaultRepeatCount);
}

// Squeezes the content of a measure into the stretch from one x to another.
void Squeeze(CUndoTransaction& transaction, const CMeasure& measure, int fromX, int toX)
{
    for (CMeasureChunk* chunk : measure.ListChunks()) {
        if (chunk->IsStored())
            transaction.Do<COpMeasureChunkMove>(*chunk, fromX + Scale(chunk->GetPosition(), toX - fromX, kMeasureSpan));
    }
}

} // namespace

CSystem::CSystem(ObjectId id) : CScoreObject(id, tag::kSystem) {}

CSystem::~CSystem() = default;

CPart* CSystem::GetPart() const
{
    return static_cast<CPart*>(GetOwner());
}

CSystemManager* CSystem::GetSystemManager() const
{
    return GetPart() ? &GetPart()->GetSystemManager() : nullptr;
}

int CSystem::GetNumber() const
{
    return m_startBarline ? m_startBarline->GetBarNumber() : 0;
}

CSystem* CSystem::GetPrev() const
{
    return GetPart() ? GetSystemManager()->GetSystem(m_index - 1) : nullptr;
}

CSystem* CSystem::GetNext() const
{
    return GetPart() ? GetSystemManager()->GetSystem(m_index + 1) : nullptr;
}

CMeasure* CSystem::GetMeasure(int staffIndex) const
{
    return GetPart() ? GetSystemManager()->GetMeasure(m_index, staffIndex) : nullptr;
}

CMeasure* CSystem::GetMainMeasure(int mainStaffIndex) const
{
    const CStaff* staff = GetPart() ? GetSystemManager()->GetMainStaff(mainStaffIndex) : nullptr;
    return staff ? staff->GetMeasure(m_index) : nullptr;
}

std::vector<CMeasure*> CSystem::GetMeasures() const
{
    std::vector<CMeasure*> measures;
    ListAffectedMeasures(measures);
    return measures;
}

void CSystem::ListAffectedMeasures(std::vector<CMeasure*>& measures) const
{
    if (!GetPart())
        return;
    for (const auto& staff : GetSystemManager()->GetStaves())
        measures.push_back(staff->GetMeasure(m_index));
}

CMeasure* CSystem::FindMeasureById(ObjectId id) const
{
    CMeasure* measure = GetPart() ? GetSystemManager()->FindMeasureById(id) : nullptr;
    return measure && measure->GetSystem() == this ? measure : nullptr;
}

bool CSystem::IsEmpty() const
{
    return !m_ownTime && std::ranges::all_of(GetMeasures(), &CMeasure::IsEmpty);
}

void CSystem::UpdateMeasures()
{
    const std::vector<CMeasure*> measures = GetMeasures();
    for (CMeasure* measure : measures)
        measure->UpdateAccidentals();
    for (CMeasure* measure : measures)
        measure->UpdateMeasure();
}

void CSystem::SetWidth(int width)
{
    m_width = m_displayWidth = std::max(width, 1);
}

void CSystem::ChangeWidth(CUndoTransaction& transaction, int width)
{
    transaction.Do<COpSystemResize>(*this, std::max(width, 1));
}

void CSystem::SetInsets(int start, int end)
{
    m_startInset = start;
    m_endInset = end;
}

void CSystem::SetParam(BarParam which, int value)
{
    if (which == BarParam::Playback && value != GetParam(which))
        SoundChanged();
    m_params.at(static_cast<std::size_t>(which)) = value;
}

void CSystem::ChangeParam(CUndoTransaction& transaction, BarParam which, int value)
{
    transaction.Do<COpSystemFavSysParam>(*this, which, value);
}

bool CSystem::GetPlaybackFlag() const
{
    return GetParam(BarParam::Playback) != 0 && !GetDocumentProperties().Get(setting::kPlayAsWritten);
}

void CSystem::CopyLayoutTo(CUndoTransaction& transaction, CSystem& target, bool withTopOffset) const
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (const CMeasure* measure : GetMeasures()) {
        if (CMeasure* other = target.GetMeasure(measure->GetStaff()->GetIndex()))
            measure->CopyLayoutTo(transaction, *other);
    }
    for (const BarParam which :
         {BarParam::SystemGap, BarParam::LeftIndent, BarParam::RightIndent, BarParam::PartNameIndent})
        target.ChangeParam(transaction, which, GetParam(which));
    if (withTopOffset)
        target.ChangeParam(transaction, BarParam::TopOffset, GetParam(BarParam::TopOffset));
}

void CSystem::SetMultiRestCount(int count)
{
    m_multiRestCount = std::clamp(count, 0, kMaxMultiRestCount);
    if (GetPart())
        GetSystemManager()->NumberBars(m_index);
}

void CSystem::InsertMultiRest(CUndoTransaction& transaction, int count)
{
    const CUndoGroup group(transaction, "Insert multi-measure rest symbol");
    if (count > 0) {
        for (CMeasure* measure : GetMeasures())
            measure->DeleteRange(transaction, 0, kMeasureSpan, true);
    }
    transaction.Do<COpSystemSetMultiRest>(*this, count);
}

bool CSystem::Delete(CUndoTransaction& transaction)
{
    if (!GetPart())
        return false;
    const bool keepsStart = IsFirst() || (GetNext() && m_endBarline->IsPlain() && !m_startBarline->IsPlain());
    return Delete(transaction, keepsStart ? KeptBarline::Start : KeptBarline::End);
}

bool CSystem::Delete(CUndoTransaction& transaction, KeptBarline kept)
{
    CSystemManager* grid = GetSystemManager();
    if (!grid || grid->GetSystemCount() < 2)
        return false;

    const CUndoGroup group(transaction, "Delete measure");
    if (CSystem* next = GetNext())
        HandOverSigns(transaction, *next);
    for (CMeasure* measure : GetMeasures())
        transaction.DissolveLinks(*measure);
    return transaction.Do<COpSystemDel>(*this, kept);
}

// What is in force at the end of this bar is to stay in force without it.
void CSystem::HandOverSigns(CUndoTransaction& transaction, CSystem& next)
{
    for (const CMeasure* measure : GetMeasures()) {
        CMeasureChunk* lastClef = measure->FindPrevChunk(nullptr, tag::kClef);
        if (lastClef && !measure->GetNext()->FindStartClef())
            MoveToStartOf(transaction, *lastClef, *measure->GetNext());
    }
    MoveStartAttributesTo(transaction, next);
}

void CSystem::MoveStartAttributesTo(CUndoTransaction& transaction, CSystem& target)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    if (m_ownTime && !target.m_ownTime)
        transaction.Do<COpChangeOwner>(*m_ownTime, target);
    for (const CMeasure* measure : GetMeasures()) {
        CMeasure& other = *target.GetMeasure(measure->GetStaff()->GetIndex());
        if (measure->m_ownKey && !other.m_ownKey)
            transaction.Do<COpChangeOwner>(*measure->m_ownKey, other);
        CMeasureChunk* clef = measure->FindLastUpTo(tag::kClef, 0);
        if (clef && !other.FindStartClef())
            MoveToStartOf(transaction, *clef, other);
    }
}

void CSystem::Clear(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, "Delete measure");
    for (CMeasure* measure : GetMeasures()) {
        for (CScoreObject* symbol : measure->GetChildren()) {
            if (symbol->IsStored())
                transaction.Remove(*symbol);
        }
        measure->MakeRepeatLast(transaction, false);
    }
    if (m_ownTime)
        transaction.Remove(*m_ownTime);
    transaction.Do<COpSystemSetMultiRest>(*this, 0);
    if (IsFirst())
        MakePlain(transaction, *GetStartBarline());
    MakePlain(transaction, *GetEndBarline());
}

void CSystem::JoinWith(CUndoTransaction& transaction, CSystem& next)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    const auto seam = static_cast<int>(std::int64_t{m_width} * kMeasureSpan / (std::int64_t{m_width} + next.m_width));
    for (CMeasure* left : GetMeasures()) {
        const CMeasure& right = *next.GetMeasure(left->GetStaff()->GetIndex());
        Squeeze(transaction, *left, 0, seam);
        Squeeze(transaction, right, seam, kMeasureSpan);
        for (CMeasureChunk* chunk : right.ListChunks()) {
            if (chunk->IsStored())
                transaction.Do<COpMeasureChunkChangeMeasure>(*chunk, *left);
        }
        if (right.IsVisible())
            left->Show(transaction, true);
    }
    transaction.Do<COpSystemSetMultiRest>(*this, std::max(m_multiRestCount, next.m_multiRestCount));
}

void CSystem::ListChildren(ObjectList& children) const
{
    if (m_ownTime)
        children.push_back(m_ownTime.get());
}

bool CSystem::CanAdopt(const CScoreObject& child) const
{
    return child.GetTag() == tag::kTimeSignature && !m_ownTime;
}

void CSystem::Adopt(std::unique_ptr<CScoreObject> child)
{
    m_ownTime = Downcast<CChunk>(std::move(child));
}

std::unique_ptr<CScoreObject> CSystem::Release(CScoreObject&)
{
    return std::move(m_ownTime);
}

void CSystem::OnChildrenChanged(CScoreObject&)
{
    GetSystemManager()->CarryTimeForward(m_index);
}

void CSystem::Read(CENFReadStream& stream)
{
    stream.ReadOwner(*this);
    stream.ReadLink(m_startBarline);
    stream.ReadLink(m_endBarline);
    stream.ReadChild(*this, m_ownTime);
    SetWidth(stream.ReadDistance());
    m_multiRestCount = stream.InRange(stream.ReadU16(), 0, kMaxMultiRestCount, "length of a multi-measure rest");
    for (int& value : m_params)
        value = stream.ReadDistance();
}

void CSystem::WriteBody(CENFWriteStream& stream) const
{
    stream.WriteLink(GetPart());
    stream.WriteLink(m_startBarline);
    stream.WriteLink(m_endBarline);
    stream.WriteLink(m_ownTime.get());
    stream.WriteI32(m_width);
    stream.WriteU16(m_multiRestCount);
    for (const int value : m_params)
        stream.WriteI32(value);
}

} // namespace notavio
