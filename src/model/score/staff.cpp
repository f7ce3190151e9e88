#include "model/score/staff.h"

#include "model/operations/container_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/score.h"
#include "model/symbols/long_chunk.h"

#include <utility>

namespace notavio {

namespace {

constexpr int kHighestProgram = 127;

std::size_t VoiceSlot(int voice)
{
    return static_cast<std::size_t>(std::clamp(voice, 0, kVoiceCount - 1));
}

const TInstrumentTemplate& InstrumentOf(const CStaff& staff)
{
    static const TInstrumentTemplate kPiano;
    const CInstrumentTemplates* templates = staff.GetInstrumentTemplates();
    return templates ? templates->At(staff.GetTemplate()) : kPiano;
}

const char* OssiaName(OssiaKind kind)
{
    return kind == OssiaKind::Above ? "Ossia (top)" : "Ossia (bottom)";
}

} // namespace

CStaff::CStaff(ObjectId id, OssiaKind ossia) : CScoreObject(id, tag::kStaff), m_ossia(ossia)
{
    m_programs.fill(kTemplateProgram);
}

CStaff::~CStaff() = default;

CPart* CStaff::GetPart() const
{
    return static_cast<CPart*>(GetOwner());
}

CSystemManager* CStaff::GetSystemManager() const
{
    return GetPart() ? &GetPart()->GetSystemManager() : nullptr;
}

int CStaff::GetMainStaffIndex() const
{
    return GetPart() && !IsOssia() ? GetSystemManager()->IndexOfMainStaff(this) : -1;
}

CStaff* CStaff::GetAbove() const
{
    return GetPart() ? GetSystemManager()->GetStaff(m_index - 1) : nullptr;
}

CStaff* CStaff::GetBelow() const
{
    return GetPart() ? GetSystemManager()->GetStaff(m_index + 1) : nullptr;
}

std::vector<CStaff*> CStaff::GetOssiaStaves(OssiaKind side) const
{
    std::vector<CStaff*> staves;
    if (IsOssia() || side == OssiaKind::None)
        return staves;
    const auto outwards = side == OssiaKind::Above ? &CStaff::GetAbove : &CStaff::GetBelow;
    for (CStaff* staff = (this->*outwards)(); staff && staff->m_ossia == side; staff = (staff->*outwards)())
        staves.push_back(staff);
    return staves;
}

CMeasure* CStaff::GetMeasure(int barIndex) const
{
    return barIndex >= 0 && barIndex < std::ssize(m_measures) ? m_measures[barIndex].get() : nullptr;
}

CMeasure* CStaff::FindMeasureById(ObjectId id) const
{
    return dynamic_cast<CMeasure*>(FindChildById(id));
}

bool CStaff::HasVisibleMeasure() const
{
    return std::ranges::any_of(m_measures, &CMeasure::IsVisible);
}

CMeasureChunk* CStaff::FindNextChunk(const CMeasureChunk& from, KindTag kind) const
{
    const CMeasureChunk* after = &from;
    for (const CMeasure* measure = from.GetMeasure(); measure; measure = measure->GetNext()) {
        if (CMeasureChunk* found = measure->FindNextChunk(std::exchange(after, nullptr), kind))
            return found;
    }
    return nullptr;
}

CMeasureChunk* CStaff::FindPrevChunk(const CMeasureChunk& from, KindTag kind) const
{
    const CMeasureChunk* before = &from;
    for (const CMeasure* measure = from.GetMeasure(); measure; measure = measure->GetPrev()) {
        if (CMeasureChunk* found = measure->FindPrevChunk(std::exchange(before, nullptr), kind))
            return found;
    }
    return nullptr;
}

void CStaff::CarrySignsForward(int firstBar)
{
    for (int bar = firstBar; CMeasure* measure = GetMeasure(bar); ++bar) {
        if (measure->TakeOverFrom(GetMeasure(bar - 1)))
            measure->SoundChanged();
        else if (bar > firstBar)
            break;
    }
}

CLongChunkData* CStaff::FindSpanner(ObjectId id) const
{
    return dynamic_cast<CLongChunkData*>(FindChildById(id));
}

void CStaff::RebuildSpanners()
{
    for (const auto& spanner : m_spanners)
        spanner->Rebuild();
}

void CStaff::LayoutSpanners()
{
    for (const auto& spanner : m_spanners)
        spanner->LayoutPieces();
}

void CStaff::RemoveIncompleteSpanners(CUndoTransaction& transaction, bool keepHalfTies)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CLongChunkData* spanner : PointersTo(m_spanners)) {
        const bool isHalfTie =
            spanner->GetTag() == tag::kTie && (spanner->GetFirstMember() || spanner->GetLastMember());
        if (!spanner->IsRemoved() && !spanner->HasBothEnds() && !(keepHalfTies && isHalfTie))
            spanner->Delete(transaction);
    }
}

std::string CStaff::GetName() const
{
    if (IsOssia())
        return OssiaName(m_ossia);
    return m_names.name.empty() ? InstrumentOf(*this).name : m_names.name;
}

std::string CStaff::GetAbbreviation() const
{
    if (IsOssia())
        return OssiaName(m_ossia);
    return m_names.abbreviation.empty() ? InstrumentOf(*this).abbreviation : m_names.abbreviation;
}

void CStaff::ChangeNameAndAbbreviation(CUndoTransaction& transaction, const std::string& name,
                                       const std::string& abbreviation)
{
    const TInstrumentTemplate& instrument = InstrumentOf(*this);
    transaction.Do<COpStaffNameAbbr>(*this, TStaffNames{name == instrument.name ? "" : name,
                                                        abbreviation == instrument.abbreviation ? "" : abbreviation});
}

void CStaff::SetTemplate(int index)
{
    m_template = index >= 0 && index < CInstrumentTemplates::kMaxCount ? index : 0;
}

void CStaff::ChangeTemplate(CUndoTransaction& transaction, int index)
{
    transaction.Do<COpStaffTemplate>(*this, index);
}

const CInstrumentTemplates* CStaff::GetInstrumentTemplates() const
{
    return GetScore() ? &GetScore()->GetInstrumentTemplates() : nullptr;
}

int CStaff::GetVoiceProgram(int voice) const
{
    const int own = GetOwnVoiceProgram(voice);
    return own == kTemplateProgram ? InstrumentOf(*this).program : own;
}

int CStaff::GetOwnVoiceProgram(int voice) const
{
    return m_programs[VoiceSlot(voice)];
}

void CStaff::SetVoiceProgram(int voice, int program)
{
    m_programs[VoiceSlot(voice)] = program >= 0 && program <= kHighestProgram ? program : kTemplateProgram;
}

void CStaff::ChangeVoiceProgram(CUndoTransaction& transaction, int voice, int program)
{
    transaction.Do<COpStaffVoiceInstr>(*this, voice, program);
}

void CStaff::ChangeBracketing(CUndoTransaction& transaction, int value)
{
    transaction.Do<COpStaffBracketing>(*this, value);
}

void CStaff::ChangeDrumMap(CUndoTransaction& transaction, const CDrumStaffMap& map)
{
    transaction.Do<COpStaffDrumSet>(*this, map);
}

bool CStaff::Delete(CUndoTransaction& transaction)
{
    const CSystemManager* grid = GetSystemManager();
    if (!grid || !grid->CanDeleteStaff() || (!IsOssia() && grid->GetMainStaffCount() < 2))
        return false;

    const CUndoGroup group(transaction, "Delete staff");
    for (const OssiaKind side : {OssiaKind::Above, OssiaKind::Below}) {
        for (CStaff* ossia : GetOssiaStaves(side))
            ossia->Delete(transaction);
    }
    transaction.DissolveLinks(*this);
    return transaction.Do<COpStaffDel>(*this);
}

void CStaff::ListChildren(ObjectList& children) const
{
    for (const auto& measure : m_measures)
        children.push_back(measure.get());
    for (const auto& spanner : m_spanners)
        children.push_back(spanner.get());
}

void CStaff::ListAffectedMeasures(std::vector<CMeasure*>& measures) const
{
    for (const auto& measure : m_measures)
        measures.push_back(measure.get());
}

bool CStaff::CanAdopt(const CScoreObject& child) const
{
    return dynamic_cast<const CLongChunkData*>(&child) != nullptr;
}

void CStaff::Adopt(std::unique_ptr<CScoreObject> child)
{
    InsertById(m_spanners, Downcast<CLongChunkData>(std::move(child)));
}

std::unique_ptr<CScoreObject> CStaff::Release(CScoreObject& child)
{
    const auto found = std::ranges::lower_bound(m_spanners, child.GetId(), {}, &CLongChunkData::GetId);
    std::unique_ptr<CScoreObject> spanner = std::move(*found);
    m_spanners.erase(found);
    return spanner;
}

void CStaff::Read(CENFReadStream& stream)
{
    stream.ReadOwner(*this);
    m_ossia = stream.ReadEnum(1, OssiaKind::None, OssiaKind::Below, "kind of ossia staff");
    m_names.name = stream.ReadString();
    m_names.abbreviation = stream.ReadString();
    SetTemplate(stream.ReadU16());
    m_bracketing = stream.ReadI32();
    for (int voice = 0; voice < kVoiceCount; ++voice)
        SetVoiceProgram(voice, stream.ReadU8());
    if (stream.GetVersion() >= kVersionWithStaffDrumMaps)
        m_drumMap.Read(stream);
    stream.ReadChildren(*this, m_measures);
    stream.ReadChildren(*this, m_spanners);
}

void CStaff::WriteBody(CENFWriteStream& stream) const
{
    stream.WriteLink(GetPart());
    stream.WriteEnum(m_ossia, 1);
    stream.WriteString(m_names.name);
    stream.WriteString(m_names.abbreviation);
    stream.WriteU16(m_template);
    stream.WriteI32(m_bracketing);
    for (const int program : m_programs)
        stream.WriteU8(program);
    m_drumMap.Write(stream);
    stream.WriteLinks(m_measures);
    stream.WriteLinks(m_spanners);
}

void CStaff::AfterLoad(CENFReadStream&)
{
    std::ranges::sort(m_spanners, {}, &CLongChunkData::GetId);
}

} // namespace notavio
