#include "model/symbols/spanners/all8_chunk.h"

#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/symbols/spanners/spanner_piece.h"

namespace notavio {

namespace {

constexpr int kBelowStaff = FineOfStep(-6);

class CAll8Chunk final : public CPieceOf<CAll8ChunkData> {
public:
    using CPieceOf::CPieceOf;

    void CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) override
    {
        AddItem(pool, at, GetDefaultY() - kFinePerStep, GetDefaultY() + kFinePerStep);
    }

    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool) const override
    {
        const CSymbolStyle style(context, flags, GetVoice());
        context.DrawOttava(GetSpan(item), IsFirstPiece(), GetSpanner().IsUp(), GetDefaultY());
    }

    bool MatchesFilter(const CGraphicItem&, const TEditFilter& filter) const override
    {
        return MatchesWithVoice(filter, filter.UsesTool(Tool::OttavaAlta, Tool::OttavaBassa));
    }

    Tool GetToolId() const override { return GetSpanner().IsUp() ? Tool::OttavaAlta : Tool::OttavaBassa; }
};

OctaveShift KnownShift(int number)
{
    return number == static_cast<int>(OctaveShift::Up) ? OctaveShift::Up : OctaveShift::Down;
}

} // namespace

CAll8ChunkData::CAll8ChunkData(ObjectId id, OctaveShift shift)
    : CRangeSpanner(id, tag::kOctaveLine, shift == OctaveShift::Down ? kBelowStaff : kAboveStaff),
      m_shift(KnownShift(static_cast<int>(shift)))
{
}

CAll8ChunkData* CAll8ChunkData::Create(CUndoTransaction& transaction, CMeasure& startMeasure, int startX,
                                       CMeasure& endMeasure, int endX, OctaveShift shift, int voice)
{
    return InsertSpanner(transaction, shift == OctaveShift::Up ? "Insert ottava alto" : "Insert ottava baso",
                         std::make_unique<CAll8ChunkData>(transaction.NewObjectId(), shift), startMeasure, startX,
                         endMeasure, endX, voice);
}

void CAll8ChunkData::SetKind(OctaveShift shift)
{
    m_shift = KnownShift(static_cast<int>(shift));
    SoundChanged();
}

bool CAll8ChunkData::Delete(CUndoTransaction& transaction)
{
    return DeleteSpanner(transaction, *this, IsUp() ? "Delete ottava alto" : "Delete ottava baso");
}

void CAll8ChunkData::Read(CENFReadStream& stream)
{
    CRangeSpanner::Read(stream);
    m_shift = KnownShift(stream.ReadU16());
    ReadVoice(stream);
    SetPlacement(stream.ReadFinePosition());
}

void CAll8ChunkData::WriteBody(CENFWriteStream& stream) const
{
    CRangeSpanner::WriteBody(stream);
    stream.WriteEnum(m_shift, 2);
    stream.WriteI8(GetVoice());
    stream.WriteI32(GetPlacement());
}

std::unique_ptr<CLongChunk> CAll8ChunkData::CreatePiece(ObjectId id)
{
    return std::make_unique<CAll8Chunk>(id, *this);
}

} // namespace notavio
