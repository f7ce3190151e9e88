#include "model/symbols/bar_boundary.h"

#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/part.h"

namespace notavio {

CBarBoundary::CBarBoundary(ObjectId id) : CChunk(id, tag::kBarline) {}

CPart* CBarBoundary::GetPart() const
{
    return static_cast<CPart*>(GetOwner());
}

void CBarBoundary::ListAffectedMeasures(std::vector<CMeasure*>& measures) const
{
    for (const CSystem* bar : {m_leftBar, m_rightBar}) {
        if (bar)
            bar->ListAffectedMeasures(measures);
    }
}

bool CBarBoundary::Delete(CUndoTransaction&, const CGraphicItem*)
{
    return false;
}

void CBarBoundary::ReadPlace(CENFReadStream& stream)
{
    stream.ReadLink(m_leftBar);
    stream.ReadLink(m_rightBar);
    stream.ReadOwner(*this);
}

void CBarBoundary::WritePlace(CENFWriteStream& stream) const
{
    stream.WriteLink(m_leftBar);
    stream.WriteLink(m_rightBar);
    stream.WriteLink(GetOwner());
}

} // namespace notavio
