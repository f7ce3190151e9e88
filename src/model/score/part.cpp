#include "model/score/part.h"

#include "model/operations/score_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"

#include <utility>

namespace notavio {

CPart::CPart(ObjectId id) : CScoreObject(id, tag::kPart), m_grid(*this) {}

CPart::CPart(CScore& score) : CPart(score.NewObjectId())
{
    m_grid.InitEmpty(score);
}

CPart::~CPart() = default;

int CPart::GetIndex() const
{
    return GetScore() ? GetScore()->FindPartIndex(this) : -1;
}

void CPart::ChangeName(CUndoTransaction& transaction, const std::string& name)
{
    transaction.Do<COpPartName>(*this, name);
}

void CPart::SetParam(PartParam which, int value)
{
    const bool isFlag = which == PartParam::ShowTitle || which == PartParam::ShowComposer;
    m_params.at(static_cast<std::size_t>(which)) = isFlag ? value != 0 : value;
}

void CPart::ChangeParam(CUndoTransaction& transaction, PartParam which, int value)
{
    transaction.Do<COpPartParam>(*this, which, value);
}

CStaff* CPart::CreateStaff(CUndoTransaction& transaction, int index, int instrumentTemplate)
{
    const CUndoGroup group(transaction, "Create staff");
    CStaff* staff = m_grid.InsertStaff(transaction, index);
    if (!staff)
        return nullptr;
    const CStaff* neighbour = staff->GetAbove() ? staff->GetAbove() : staff->GetBelow();
    for (const auto& measure : neighbour->GetMeasures())
        measure->CopyLayoutTo(transaction, *staff->GetMeasure(measure->GetBarIndex()));
    staff->ChangeTemplate(transaction, instrumentTemplate);
    return staff;
}

void CPart::UpdateSpanners()
{
    for (const auto& staff : m_grid.GetStaves())
        staff->RebuildSpanners();
}

void CPart::ListChildren(ObjectList& children) const
{
    m_grid.ListChildren(children);
}

void CPart::ListAffectedMeasures(std::vector<CMeasure*>& measures) const
{
    for (const auto& staff : m_grid.GetStaves())
        staff->ListAffectedMeasures(measures);
}

void CPart::Link()
{
    if (std::exchange(m_wasDrumPart, false))
        GetScore()->SetDrumTrack({GetScore()->GetDrumTrack().plan, GetId()});
    m_grid.CarryEverythingForward(0);
}

void CPart::Unlink()
{
    if (GetScore()->GetDrumPart() == this)
        GetScore()->SetDrumTrack({GetScore()->GetDrumTrack().plan, kNoId});
}

void CPart::Read(CENFReadStream& stream)
{
    m_grid.Read(stream);
    m_name = stream.ReadString();
    for (std::size_t i = 0; i < m_params.size(); ++i)
        SetParam(static_cast<PartParam>(i), stream.ReadDistance());
    m_wasDrumPart = stream.ReadBool();
    m_pageTemplates.Read(stream);
    m_pageImages.Read(stream);
}

void CPart::WriteBody(CENFWriteStream& stream) const
{
    m_grid.Write(stream);
    stream.WriteString(m_name);
    for (const int value : m_params)
        stream.WriteI32(value);
    stream.WriteBool(GetScore() && GetScore()->GetDrumPart() == this && !stream.IsMarkedOnly());
    m_pageTemplates.Write(stream);
    m_pageImages.Write(stream);
}

void CPart::AfterLoad(CENFReadStream& stream)
{
    m_grid.AfterLoad(stream);
}

} // namespace notavio
