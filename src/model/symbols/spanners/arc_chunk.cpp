#include "model/symbols/spanners/arc_chunk.h"

#include "model/operations/spanner_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/symbols/spanners/spanner_piece.h"

namespace notavio {

namespace {

constexpr ArcPoint kAllPoints[] = {ArcPoint::Start, ArcPoint::StartControl, ArcPoint::EndControl, ArcPoint::End};
constexpr TArcPoint kDefaultEnd{0, FineOfStep(10)};
constexpr TArcPoint kDefaultControl{1200, -kFinePerStep};
constexpr int kFarthestControl = 1 << 20;

bool IsEnd(ArcPoint which)
{
    return which == ArcPoint::Start || which == ArcPoint::End;
}

int Limited(int distance)
{
    return std::clamp(distance, -kFarthestControl, kFarthestControl);
}

} // namespace

CArcChunkData::CArcChunkData(ObjectId id, KindTag kind)
    : CLongChunkData(id, kind), m_points{kDefaultEnd, kDefaultControl, kDefaultControl, kDefaultEnd}
{
}

void CArcChunkData::SetPoint(ArcPoint which, TArcPoint point)
{
    m_points[static_cast<std::size_t>(which)] = {Limited(point.x),
                                                 IsEnd(which) ? NormalizeHeight(point.y) : Limited(point.y)};
}

void CArcChunkData::ChangePoint(CUndoTransaction& transaction, ArcPoint which, TArcPoint point)
{
    transaction.Do<COpArcChangePoint>(*this, which, point);
}

void CArcChunkData::Read(CENFReadStream& stream)
{
    CLongChunkData::Read(stream);
    for (const ArcPoint which : kAllPoints) {
        const int x = stream.ReadI32();
        SetPoint(which, {x, stream.ReadI32()});
    }
}

void CArcChunkData::WriteBody(CENFWriteStream& stream) const
{
    CLongChunkData::WriteBody(stream);
    for (const TArcPoint& point : m_points) {
        stream.WriteI32(point.x);
        stream.WriteI32(point.y);
    }
}

} // namespace notavio
