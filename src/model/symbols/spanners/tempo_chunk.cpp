#include "model/symbols/spanners/tempo_chunk.h"

#include "base/settings/settings.h"
#include "model/operations/spanner_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/spanners/spanner_piece.h"

#include <utility>

namespace notavio {

namespace {

constexpr int kVersionWithText = 577;
constexpr int kLargestPercentage = 0xFFFF;

TempoChange KnownChange(int number)
{
    const auto change = static_cast<TempoChange>(number);
    return change == TempoChange::Decelerando || change == TempoChange::Ritenuto ? change : TempoChange::Accelerando;
}

TBeginEnd UsualValues(TempoChange change)
{
    const IPropertiesOwner& settings = AppSettings();
    switch (change) {
    case TempoChange::Decelerando:
        return {settings.Get(setting::kDecelerandoBegin), settings.Get(setting::kDecelerandoEnd)};
    case TempoChange::Ritenuto: return {settings.Get(setting::kRitenutoBegin), settings.Get(setting::kRitenutoEnd)};
    default: return {settings.Get(setting::kAccelerandoBegin), settings.Get(setting::kAccelerandoEnd)};
    }
}

std::string_view InsertTitle(TempoChange change)
{
    switch (change) {
    case TempoChange::Decelerando: return "Insert descelerando";
    case TempoChange::Ritenuto: return "Insert rittenuto";
    default: return "Insert accelerando";
    }
}

class CAccelerandoChunk final : public CPieceOf<CAccelerandoChunkData> {
public:
    using CPieceOf::CPieceOf;

    void CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) override
    {
        AddItem(pool, at, GetDefaultY() - kFinePerStep, GetDefaultY() + 2 * kFinePerStep);
    }

    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool) const override
    {
        const CSymbolStyle style(context, flags);
        const bool showLine = (flags & kDrawContinuationLine) != 0;
        if (GetSpanner().HasCustomText())
            context.DrawTempoChangeCustomText(GetSpan(item), GetDefaultY(), GetSpanner().GetCustomText(), flags,
                                              showLine);
        else
            context.DrawTempoChangeText(GetSpan(item), GetDefaultY(), GetSpanner().GetKind(), flags, showLine);
    }

    bool MatchesFilter(const CGraphicItem&, const TEditFilter& filter) const override
    {
        return MatchesUsually(filter, filter.UsesTool(Tool::Accelerando, Tool::Decelerando, Tool::Ritenuto));
    }

    Tool GetToolId() const override
    {
        switch (GetSpanner().GetChange()) {
        case TempoChange::Decelerando: return Tool::Decelerando;
        case TempoChange::Ritenuto: return Tool::Ritenuto;
        default: return Tool::Accelerando;
        }
    }
};

} // namespace

// A tempo of nothing would never end.
void CTempoChunkData::SetValues(TBeginEnd percentages)
{
    m_values = {std::clamp(percentages.begin, 1, kLargestPercentage),
                std::clamp(percentages.end, 1, kLargestPercentage)};
}

CScoreObject* CTempoChunkData::GetFirstMember() const
{
    return GetFirstMemberEvent();
}

CScoreObject* CTempoChunkData::GetLastMember() const
{
    return GetLastMemberEvent();
}

void CTempoChunkData::CollectMembers()
{
    std::vector<CVerticalEventChunk*> members = ListEventsBetweenMarkers(*this);
    if (members == m_members)
        return;
    ReleaseMembers();
    m_members = std::move(members);
    for (CVerticalEventChunk* member : m_members)
        member->AddTempoSpanner(*this);
    SoundChanged();
}

bool CTempoChunkData::RemoveMember(CScoreObject& member)
{
    const auto found = std::ranges::find(m_members, &member);
    if (found == m_members.end())
        return false;
    (*found)->RemoveTempoSpanner(*this);
    m_members.erase(found);
    SoundChanged();
    return true;
}

void CTempoChunkData::ReleaseMembers()
{
    for (CVerticalEventChunk* member : std::exchange(m_members, {}))
        member->RemoveTempoSpanner(*this);
}

void CTempoChunkData::HighlightMembers(bool highlight)
{
    for (CVerticalEventChunk* member : m_members)
        highlight ? member->Highlight() : member->Unhighlight();
}

void CTempoChunkData::Unlink()
{
    CPlacedChunkData::Unlink();
    ReleaseMembers();
}

void CTempoChunkData::Read(CENFReadStream& stream)
{
    CPlacedChunkData::Read(stream);
    SetPlacement(stream.ReadFinePosition());
}

void CTempoChunkData::WriteBody(CENFWriteStream& stream) const
{
    CPlacedChunkData::WriteBody(stream);
    stream.WriteI32(GetPlacement());
}

CAccelerandoChunkData::CAccelerandoChunkData(ObjectId id, TempoChange change)
    : CTempoChunkData(id, tag::kAccelerando), m_change(KnownChange(static_cast<int>(change)))
{
    SetValues(UsualValues(m_change));
}

CAccelerandoChunkData* CAccelerandoChunkData::Create(CUndoTransaction& transaction, CMeasure& startMeasure, int startX,
                                                     CMeasure& endMeasure, int endX, TempoChange change)
{
    return InsertSpanner(transaction, InsertTitle(change),
                         std::make_unique<CAccelerandoChunkData>(transaction.NewObjectId(), change), startMeasure,
                         startX, endMeasure, endX);
}

void CAccelerandoChunkData::ChangeValues(CUndoTransaction& transaction, int begin, int end)
{
    const CUndoGroup group(transaction, "Accelerando/descelerando properties");
    transaction.Do<COpAccelBeginEndValues>(*this, TBeginEnd{begin, end});
}

bool CAccelerandoChunkData::Delete(CUndoTransaction& transaction)
{
    return DeleteSpanner(transaction, *this,
                         m_change == TempoChange::Accelerando ? "Delete accelerando" : "Delete descelerando");
}

void CAccelerandoChunkData::Read(CENFReadStream& stream)
{
    CTempoChunkData::Read(stream);
    m_change = KnownChange(stream.ReadU16());
    const int begin = stream.ReadU16();
    SetValues({begin, stream.ReadU16()});
    if (stream.GetVersion() >= kVersionWithText)
        m_customText = stream.ReadString();
}

void CAccelerandoChunkData::WriteBody(CENFWriteStream& stream) const
{
    CTempoChunkData::WriteBody(stream);
    stream.WriteEnum(m_change, 2);
    stream.WriteU16(GetValues().begin);
    stream.WriteU16(GetValues().end);
    stream.WriteString(m_customText);
}

std::unique_ptr<CLongChunk> CAccelerandoChunkData::CreatePiece(ObjectId id)
{
    return std::make_unique<CAccelerandoChunk>(id, *this);
}

} // namespace notavio
