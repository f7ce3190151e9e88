// The simplest spanner there can be, for testing what all spanners share.

#pragma once

#include "model/operations/chunk_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/measure.h"
#include "model/score/record_factory.h"
#include "model/score/staff.h"

namespace notavio {

class CPlainPiece final : public CLongChunk {
public:
    using CLongChunk::CLongChunk;

    void CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) override
    {
        pool.Add(*this, at.x + GetExtent().startX, GetDefaultY(), at.x + GetExtent().endX, GetDefaultY(), at.x);
    }
    void Draw(CScoreDrawContext&, const CGraphicItem&, unsigned, bool) const override {}
    Tool GetToolId() const override { return Tool::None; }
};

class CPlainSpanner final : public CLongChunkData {
public:
    static constexpr KindTag kTag = MakeTag("pln-");

    using CLongChunkData::CLongChunkData;

    static CPlainSpanner* Create(CUndoTransaction& transaction, CMeasure& start, int startX, CMeasure& end, int endX)
    {
        RegisterRecordKind(kTag, Make<CPlainSpanner>);
        RegisterRecordKind(SpannerTag(kTag, SpannerRole::Start), Make<CLongChunkEnd>);
        RegisterRecordKind(SpannerTag(kTag, SpannerRole::End), Make<CLongChunkEnd>);

        const CUndoGroup group(transaction, "Insert spanner");
        CPlainSpanner* spanner =
            transaction.Insert(*start.GetStaff(), std::make_unique<CPlainSpanner>(transaction.NewObjectId(), kTag));
        spanner->CreateMarkers(transaction, start, startX, end, endX);
        return spanner;
    }

    int GetPlacement() const override { return m_placement; }
    void SetPlacement(int placement) override { m_placement = placement; }

    void Read(CENFReadStream& stream) override
    {
        CLongChunkData::Read(stream);
        m_placement = stream.ReadFinePosition();
    }
    void WriteBody(CENFWriteStream& stream) const override
    {
        CLongChunkData::WriteBody(stream);
        stream.WriteI32(m_placement);
    }

private:
    template <class T>
    static std::unique_ptr<CScoreObject> Make(ObjectId id, KindTag kind)
    {
        return std::make_unique<T>(id, kind);
    }
    std::unique_ptr<CLongChunk> CreatePiece(ObjectId id) override { return std::make_unique<CPlainPiece>(id, *this); }

    int m_placement = FineOfStep(12);
};

} // namespace notavio
