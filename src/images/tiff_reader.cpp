#include "base/files.h"
#include "images/conversion.h"
#include "images/rotation.h"
#include "images/tiff_file.h"
#include "images/tiff_handle.h"

#include <algorithm>

namespace notavio {

namespace {

// What the tags say about how the current page is stored.
struct TTiffLayout {
    explicit TTiffLayout(const CTiffHandle& tiff)
        : width(tiff.Tag<std::uint32_t>(TIFFTAG_IMAGEWIDTH)),
          height(tiff.Tag<std::uint32_t>(TIFFTAG_IMAGELENGTH)),
          bitsPerSample(tiff.Tag<std::uint16_t>(TIFFTAG_BITSPERSAMPLE, 1)),
          samplesPerPixel(tiff.Tag<std::uint16_t>(TIFFTAG_SAMPLESPERPIXEL, 1)),
          photometric(tiff.Tag<std::uint16_t>(TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE)),
          orientation(tiff.Tag<std::uint16_t>(TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT))
    {
    }

    bool HasColour() const { return photometric != PHOTOMETRIC_MINISWHITE && photometric != PHOTOMETRIC_MINISBLACK; }

    std::uint32_t width;
    std::uint32_t height;
    std::uint16_t bitsPerSample;
    std::uint16_t samplesPerPixel;
    std::uint16_t photometric;
    std::uint16_t orientation;
};

// Hands each stored row to the callback; false when one cannot be decoded.
template <class Callback>
bool ReadScanlines(const CTiffHandle& tiff, int height, Callback takeRow)
{
    TBytes row(TIFFScanlineSize(tiff.Get()));
    for (int y = 0; y < height; ++y) {
        if (row.empty() || TIFFReadScanline(tiff.Get(), row.data(), y) < 0)
            return false;
        takeRow(y, row);
    }
    return true;
}

std::optional<DibImage> ReadBilevel(const CTiffHandle& tiff, const TTiffLayout& layout)
{
    CImage image(layout.width, layout.height);
    if (!ReadScanlines(tiff, image.Height(), [&](int y, const TBytes& row) { image.SetRow(y, row); }))
        return std::nullopt;
    if (layout.photometric == PHOTOMETRIC_MINISBLACK)
        image.Invert();
    return DibImage{std::move(image)};
}

std::optional<DibImage> ReadGrey(const CTiffHandle& tiff, const TTiffLayout& layout)
{
    CGreyImage image(layout.width, layout.height);
    const auto takeRow = [&](int y, const TBytes& row) {
        if (layout.photometric == PHOTOMETRIC_MINISBLACK)
            std::ranges::copy(row, image.Row(y).begin());
        else
            std::ranges::transform(row, image.Row(y).begin(), [](std::uint8_t level) { return kWhiteLevel - level; });
    };
    if (!ReadScanlines(tiff, image.Height(), takeRow))
        return std::nullopt;
    return DibImage{std::move(image)};
}

// libtiff's pixels come with their opacity multiplied in.
TRgb LayOnWhite(std::uint32_t pixel)
{
    const auto lay = [paper = kWhiteLevel - TIFFGetA(pixel)](std::uint32_t sample) {
        return static_cast<std::uint8_t>(std::min<std::uint32_t>(sample + paper, kWhiteLevel));
    };
    return {lay(TIFFGetR(pixel)), lay(TIFFGetG(pixel)), lay(TIFFGetB(pixel))};
}

// Colour, palettes, tiles, planes and unusual depths all go through libtiff's general reader.
std::optional<DibImage> ReadAnyLayout(const CTiffHandle& tiff, const TTiffLayout& layout)
{
    constexpr int kStopOnError = 1;
    std::vector<std::uint32_t> raster(std::size_t{layout.width} * layout.height);
    if (!TIFFReadRGBAImageOriented(tiff.Get(), layout.width, layout.height, raster.data(), layout.orientation,
                                   kStopOnError))
        return std::nullopt;

    CColourImage colour(layout.width, layout.height);
    for (int y = 0; y < colour.Height(); ++y)
        std::ranges::transform(std::span(raster).subspan(std::size_t{layout.width} * y, layout.width),
                               colour.Row(y).begin(), LayOnWhite);
    DibImage page{std::move(colour)};
    if (layout.bitsPerSample == 1)
        ToBilevelInPlace(page);
    else if (!layout.HasColour())
        page.pixels = ConvertRgbImageToGrey(std::get<CColourImage>(page.pixels));
    return page;
}

std::optional<DibImage> ReadPixels(const CTiffHandle& tiff, const TTiffLayout& layout)
{
    const bool isPlain = layout.samplesPerPixel == 1 && !layout.HasColour() && !TIFFIsTiled(tiff.Get());
    if (isPlain && layout.bitsPerSample == 1)
        return ReadBilevel(tiff, layout);
    if (isPlain && layout.bitsPerSample == 8)
        return ReadGrey(tiff, layout);
    return ReadAnyLayout(tiff, layout);
}

TResolution ReadResolution(const CTiffHandle& tiff, const TTiffLayout& layout)
{
    double x = tiff.Tag<float>(TIFFTAG_XRESOLUTION);
    double y = tiff.Tag<float>(TIFFTAG_YRESOLUTION);
    const auto unit = tiff.Tag<std::uint16_t>(TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    if (unit == RESUNIT_CENTIMETER) {
        x *= 100 / kInchesPerMetre;
        y *= 100 / kInchesPerMetre;
    } else if (unit == RESUNIT_NONE && y > 0) {
        // The tags give only the pixels' shape, so a size has to be assumed.
        constexpr int kAssumedInchesWide = 4;
        const int assumed = layout.width / kAssumedInchesWide;
        x = x * assumed / y;
        y = assumed;
    }
    const TResolution usual;
    return {PlausibleDpi(x, usual.x), PlausibleDpi(y, usual.y)};
}

void TurnUpright(DibImage& page, int orientation)
{
    struct TCorrection {
        int orientation;
        bool flip;
        int degrees;
    };
    constexpr TCorrection kCorrections[] = {
        {ORIENTATION_TOPRIGHT, true, 180}, {ORIENTATION_BOTRIGHT, false, 180}, {ORIENTATION_BOTLEFT, true, 0},
        {ORIENTATION_LEFTTOP, true, -90},  {ORIENTATION_RIGHTTOP, false, -90}, {ORIENTATION_RIGHTBOT, true, 90},
        {ORIENTATION_LEFTBOT, false, 90},
    };
    const TCorrection* correction = std::ranges::find(kCorrections, orientation, &TCorrection::orientation);
    if (correction == std::end(kCorrections))
        return;
    if (correction->flip)
        FlipTopToBottom(page);
    RotateImageInPlace(page, correction->degrees);
}

class CTiffFile : public IPageFile {
public:
    // Not mapped into memory: a file that shrank meanwhile would then end the program.
    explicit CTiffFile(const std::filesystem::path& path)
        : m_tiff(path, "rm"), m_pageCount(m_tiff.Get() ? TIFFNumberOfDirectories(m_tiff.Get()) : 0)
    {
    }

    int GetPageCount() const override { return m_pageCount; }

    CResult<DibImage> ReadPage(int number) override
    {
        if (!TIFFSetDirectory(m_tiff.Get(), number - 1))
            return TError{m_tiff.LastError()};
        const TTiffLayout layout(m_tiff);
        if (!IsPlausiblePageSize(layout.width, layout.height))
            return TError{"The page is too large."};
        std::optional<DibImage> page = ReadPixels(m_tiff, layout);
        if (!page)
            return TError{m_tiff.LastError()};
        page->resolution = ReadResolution(m_tiff, layout);
        TurnUpright(*page, layout.orientation);
        return std::move(*page);
    }

private:
    CTiffHandle m_tiff;
    int m_pageCount;
};

} // namespace

TOpenedPageFile OpenTiffRead(const std::filesystem::path& path)
{
    std::unique_ptr<IPageFile> file = std::make_unique<CTiffFile>(path);
    if (file->GetPageCount() == 0)
        return ReadError(path, "It appears you are trying to recognize an image in unsupported format.\n"
                               "Please convert the image to grayscale TIFF and try again.");
    return file;
}

} // namespace notavio
