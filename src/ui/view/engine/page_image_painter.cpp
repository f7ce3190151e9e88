#include "ui/view/engine/page_image_painter.h"

#include "images/conversion.h"
#include "model/drawing/score_draw_context.h"
#include "model/layout/score_page.h"
#include "model/score/page_image_list.h"
#include "model/score/part.h"
#include "ui/framework/conversions.h"

#include <QPainter>

namespace notavio {
namespace {

constexpr int kCacheBytes = 48 << 20;

// The grey of each pixel becomes how much of the paper's colour it hides.
QImage ToInk(const CGreyImage& grey)
{
    QImage ink(grey.Width(), grey.Height(), QImage::Format_Alpha8);
    for (int y = 0; y < grey.Height(); ++y)
        std::ranges::transform(grey.Row(y), ink.scanLine(y), [](std::uint8_t level) { return kWhiteLevel - level; });
    return ink;
}

// Only the part in sight, since the whole of a magnified page would be a huge picture.
void DrawMagnified(QPainter& painter, const CImage& scan, const QRectF& target, const QRect& visible)
{
    QImage whole(scan.Row(0).data(), scan.Width(), scan.Height(), std::ssize(scan.Row(0)), QImage::Format_Mono);
    const QTransform toDesk = QTransform::fromScale(target.width() / scan.Width(), target.height() / scan.Height()) *
                              QTransform::fromTranslate(target.left(), target.top());
    const QRect source = toDesk.inverted().mapRect(visible).adjusted(-2, -2, 2, 2) & whole.rect();
    if (source.isEmpty())
        return;
    QImage part = whole.copy(source);
    part.setColorTable({qRgba(0, 0, 0, 0), qRgb(0, 0, 0)});
    painter.drawImage(toDesk.mapRect(QRectF(source)), part);
}

} // namespace

CPageImagePainter::CPageImagePainter() : m_scaled(kCacheBytes) {}

QImage CPageImagePainter::GetScaled(std::pair<const void*, int> key, const CImage& scan, QSize size)
{
    if (const QImage* kept = m_scaled.object(key); kept && kept->size() == size)
        return *kept;
    const QImage ink = ToInk(ScaleBilevelToGrey(scan, {size.width(), size.height()}));
    m_scaled.insert(key, new QImage(ink), ink.sizeInBytes());
    return ink;
}

void CPageImagePainter::Draw(QPainter& painter, CScoreDrawContext& context, const CScorePage& page,
                             const TRect& visible)
{
    const int index = context.FindPage(&page);
    if (!context.GetPageRectWithShadow(index).Intersects(ToReal(visible)))
        return;
    context.DrawPageFrame(&page, true);
    const CPageImageList& images = page.GetPart().GetPageImages();
    const CPageImage* source = images.GetImageInfo(page.GetNumber());
    if (!source)
        return;

    const TRectF paper = context.GetPageRect(index);
    const QRectF sheet(paper.left, paper.top, paper.Width(), paper.Height());
    painter.save();
    painter.setClipRect(sheet, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (const auto bitmap = images.GetBitmap(page.GetNumber())) {
        const TSize size = bitmap->GetSizeOnPage(page.GetTemplate().GetSize());
        const QRectF target(sheet.topLeft(), QSizeF(context.ToDevice(size.width), context.ToDevice(size.height)));
        const QSize pixels = (target.size() * painter.device()->devicePixelRatio()).toSize().expandedTo({1, 1});
        if (pixels.width() < bitmap->image->Width())
            painter.drawImage(target.toRect(), GetScaled({&page.GetPart(), page.GetNumber()}, *bitmap->image, pixels));
        else
            DrawMagnified(painter, *bitmap->image, target, ToQRect(visible));
    } else {
        painter.setPen(Qt::black);
        painter.drawText(sheet, Qt::TextWrapAnywhere, ToQString(source->GetNotFoundText()));
    }
    painter.restore();
}

} // namespace notavio
