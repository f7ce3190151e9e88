#include "model/symbols/spanners/trill_chunk.h"

#include "base/settings/settings.h"
#include "model/operations/spanner_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/spanners/spanner_piece.h"

namespace notavio {

namespace {

constexpr int kVersionWithAccidental = 520;
constexpr int kVersionWithVoiceAndHeight = 529;
constexpr int kValueMask = 0x3F;

class CTrillChunk final : public CPieceOf<CTrillChunkData> {
public:
    using CPieceOf::CPieceOf;

    void CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) override
    {
        AddItem(pool, at, GetDefaultY() - kFinePerStep, GetDefaultY() + kFinePerStep);
    }

    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool) const override
    {
        const CSymbolStyle style(context, flags, GetVoice());
        context.DrawTrill(GetSpan(item), IsFirstPiece(), GetDefaultY(), static_cast<int>(GetSpanner().GetAccidental()));
    }

    bool MatchesFilter(const CGraphicItem&, const TEditFilter& filter) const override
    {
        const bool accidentalTool = filter.UsesTool(Tool::Flat, Tool::Natural, Tool::Sharp);
        return (accidentalTool && filter.IsIn(EditMode::Insert)) ||
               MatchesWithVoice(filter, accidentalTool || filter.UsesTool(Tool::Trill));
    }

    Tool GetToolId() const override { return Tool::Trill; }
};

} // namespace

CTrillChunkData::CTrillChunkData(ObjectId id) : CRangeSpanner(id, tag::kTrill, kAboveStaff)
{
    SetValue(AppSettings().Get(setting::kTrillValue));
}

CTrillChunkData* CTrillChunkData::Create(CUndoTransaction& transaction, CMeasure& startMeasure, int startX,
                                         CMeasure& endMeasure, int endX, int voice)
{
    return InsertSpanner(transaction, "Insert trill", std::make_unique<CTrillChunkData>(transaction.NewObjectId()),
                         startMeasure, startX, endMeasure, endX, voice);
}

void CTrillChunkData::SetValue(int value)
{
    m_value = value & kValueMask;
}

void CTrillChunkData::ChangeValue(CUndoTransaction& transaction, int value)
{
    const CUndoGroup group(transaction, "Trill properties");
    transaction.Do<COpTrillChangeValue>(*this, value);
}

void CTrillChunkData::ChangeAccidental(CUndoTransaction& transaction, Accidental accidental)
{
    const CUndoGroup group(transaction, "Change trill accidental");
    transaction.Do<COpTrillChangeAccdt>(*this, accidental);
}

void CTrillChunkData::FitMarkersToNote(CUndoTransaction& transaction)
{
    if (!HasBothEnds())
        return;
    const CMeasure& measure = *GetFirstMeasure();
    const int start = GetStartMarker()->GetPosition();
    const CVerticalEventChunk* event = measure.FindNearestVerticalEvent(start);
    if (!event || std::abs(event->GetPosition() - start) > measure.GetStartPaddingFraction())
        return;
    const CUndoGroup group(transaction, kUntitledEdit);
    GetStartMarker()->SetPositionUndoable(transaction, event->GetPosition() - 1);
    if (GetLastMeasure() == &measure)
        GetEndMarker()->SetPositionUndoable(transaction, event->GetPosition() + 1);
    CollectMembers();
}

bool CTrillChunkData::Delete(CUndoTransaction& transaction)
{
    return DeleteSpanner(transaction, *this, "Delete trill");
}

void CTrillChunkData::Read(CENFReadStream& stream)
{
    CRangeSpanner::Read(stream);
    if (stream.GetVersion() >= kVersionWithVoiceAndHeight)
        ReadVoice(stream);
    SetValue(stream.ReadU16());
    if (stream.GetVersion() >= kVersionWithAccidental)
        m_accidental = TAccidental::FromCode(stream.ReadU8()).sign;
    if (stream.GetVersion() >= kVersionWithVoiceAndHeight)
        SetPlacement(stream.ReadFinePosition());
}

void CTrillChunkData::WriteBody(CENFWriteStream& stream) const
{
    CRangeSpanner::WriteBody(stream);
    stream.WriteI8(GetVoice());
    stream.WriteU16(m_value);
    stream.WriteEnum(m_accidental, 1);
    stream.WriteI32(GetPlacement());
}

std::unique_ptr<CLongChunk> CTrillChunkData::CreatePiece(ObjectId id)
{
    return std::make_unique<CTrillChunk>(id, *this);
}

} // namespace notavio
