#include "model/score/image_rect.h"

#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"

namespace notavio {

void CImageRect::Set(int page, const TRect& rect)
{
    m_page = std::max(page, kNoPage);
    m_rect = rect;
}

void CImageRect::Read(CENFReadStream& stream)
{
    Reset();
    m_page = stream.ReadI16();
    stream.Require(m_page >= kNoPage, "page of a scan");
    if (!IsPlaced())
        return;
    m_rect.left = stream.ReadDistance();
    m_rect.right = stream.ReadDistance();
    m_rect.top = stream.ReadDistance();
    m_rect.bottom = stream.ReadDistance();
}

void CImageRect::Write(CENFWriteStream& stream) const
{
    stream.WriteI16(m_page);
    if (!IsPlaced())
        return;
    for (const int edge : {m_rect.left, m_rect.right, m_rect.top, m_rect.bottom})
        stream.WriteI32(edge);
}

} // namespace notavio
