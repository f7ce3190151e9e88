// Paints the scanned pages of a score in the places of its own pages. Scans that are shown smaller than they are get
// scaled to grey once, so that thin lines survive; a limited amount of those is kept.

#pragma once

#include "base/geometry.h"

#include <QCache>
#include <QImage>

class QPainter;

namespace notavio {

class CImage;
class CScoreDrawContext;
class CScorePage;

class CPageImagePainter {
public:
    CPageImagePainter();

    // The context is in a drawing pass on the painter.
    void Draw(QPainter& painter, CScoreDrawContext& context, const CScorePage& page, const TRect& visible);
    void Clear() { m_scaled.clear(); }

private:
    QImage GetScaled(std::pair<const void*, int> key, const CImage& scan, QSize size);

    // By part and page number. The cost is in bytes.
    QCache<std::pair<const void*, int>, QImage> m_scaled;
};

} // namespace notavio
