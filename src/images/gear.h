// The holder of one page for recognition and display: always black and white, with ink as the rarer colour.
// It belongs to one thread at a time.

#pragma once

#include "base/result.h"
#include "images/conversion.h"

#include <filesystem>

namespace notavio {

class CGear {
public:
    // Decodes this page only, counting from 1. After a failure the holder is empty.
    CStatus LoadPage(const std::filesystem::path& path, int number, const TThresholdChoice& chooseThreshold = {});
    void SetImage(DibImage page, const TThresholdChoice& chooseThreshold = {});
    void FreeImage() { *this = {}; }

    bool HasImage() const { return !m_image.IsEmpty(); }
    const CImage& GetImage() const { return m_image; }
    CImage TakeImage();
    DibImage ToDibImage() const { return {m_image, m_resolution}; }

    TResolution GetResolution() const { return m_resolution; }
    // Changes how large the page is taken to be, not its pixels.
    void SetResolution(TResolution resolution) { m_resolution = resolution; }

    // Straightens the page: turns it clockwise by that many degrees inside its frame.
    void Rotate(double degrees);

    // The page in grey at another size. It is kept until the page or the size changes.
    const CGreyImage& GetPreview(TSize size);

private:
    CImage m_image;
    TResolution m_resolution;
    CGreyImage m_preview;
};

} // namespace notavio
