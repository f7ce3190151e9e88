#include "images/gear.h"

#include "images/page_file.h"
#include "images/rotation.h"

#include <utility>

namespace notavio {

CStatus CGear::LoadPage(const std::filesystem::path& path, int number, const TThresholdChoice& chooseThreshold)
{
    FreeImage();
    CResult<DibImage> page = LoadImagePage(path, number);
    if (!page)
        return page.Error();
    SetImage(std::move(*page), chooseThreshold);
    return {};
}

void CGear::SetImage(DibImage page, const TThresholdChoice& chooseThreshold)
{
    ToBilevelInPlace(page, chooseThreshold);
    m_image = std::get<CImage>(std::move(page.pixels));
    m_resolution = page.resolution;
    m_preview = {};

    // Scanners and files disagree on which value is black, but a page is always mostly paper.
    if (2 * m_image.CountInk() > std::int64_t{m_image.Width()} * m_image.Height())
        m_image.Invert();
}

CImage CGear::TakeImage()
{
    m_preview = {};
    return std::exchange(m_image, {});
}

void CGear::Rotate(double degrees)
{
    m_image = ThreeShearRotate(m_image, degrees);
    m_preview = {};
}

const CGreyImage& CGear::GetPreview(TSize size)
{
    if (m_preview.Bounds().Size() != size)
        m_preview = ScaleBilevelToGrey(m_image, size);
    return m_preview;
}

} // namespace notavio
