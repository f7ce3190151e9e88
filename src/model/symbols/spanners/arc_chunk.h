// The shape that slurs and ties have in common: one cubic curve. Its ends have fine positions as their y. Its control
// points are counted from the nearer end: x inwards in page units, y upwards in fine units.
#pragma once

#include "model/symbols/spanners/spanner_bases.h"

namespace notavio {

enum class ArcPoint { Start, StartControl, EndControl, End };

struct TArcPoint {
    int x = 0;
    int y = 0;

    bool operator==(const TArcPoint&) const = default;
};

class CArcChunkData : public CLongChunkData {
public:
    CArcChunkData(ObjectId id, KindTag kind);

    TArcPoint GetPoint(ArcPoint which) const { return m_points[static_cast<std::size_t>(which)]; }
    void SetPoint(ArcPoint which, TArcPoint point);
    void ChangePoint(CUndoTransaction& transaction, ArcPoint which, TArcPoint point);

    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

private:
    std::array<TArcPoint, 4> m_points;
};

} // namespace notavio
