#pragma once

// Where a recognised measure or symbol was found: a page of its part's page images and a rectangle in its pixels.

#include "base/geometry.h"

namespace notavio {

class CENFReadStream;
class CENFWriteStream;

class CImageRect {
public:
    static constexpr int kNoPage = -1;

    void Set(int page, const TRect& rect);
    void Reset() { *this = {}; }

    bool IsPlaced() const { return m_page != kNoPage; }
    int GetPage() const { return m_page; }
    const TRect& GetRect() const { return m_rect; }

    void Read(CENFReadStream& stream);
    void Write(CENFWriteStream& stream) const;

    bool operator==(const CImageRect&) const = default;

private:
    int m_page = kNoPage;
    TRect m_rect;
};

} // namespace notavio
