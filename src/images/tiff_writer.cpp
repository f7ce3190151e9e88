#include "base/files.h"
#include "base/text.h"
#include "images/tiff_file.h"
#include "images/tiff_handle.h"

#include <ctime>

namespace notavio {

namespace {

struct TSampleFormat {
    int bitsPerSample;
    int samplesPerPixel;
    int photometric;
};

TSampleFormat SampleFormatOf(const DibImage& page)
{
    if (page.IsBilevel())
        return {1, 1, PHOTOMETRIC_MINISWHITE};
    if (std::holds_alternative<CGreyImage>(page.pixels))
        return {8, 1, PHOTOMETRIC_MINISBLACK};
    return {8, 3, PHOTOMETRIC_RGB};
}

int CompressionTag(TiffCompression compression, const DibImage& page)
{
    switch (compression) {
    case TiffCompression::None: return COMPRESSION_NONE;
    case TiffCompression::PackBits: return COMPRESSION_PACKBITS;
    case TiffCompression::Group4: break;
    }
    return page.IsBilevel() ? COMPRESSION_CCITTFAX4 : COMPRESSION_LZW;
}

std::string TimeStamp()
{
    const std::time_t seconds = std::time(nullptr);
    std::tm now{};
    localtime_r(&seconds, &now);
    return Format("%04d:%02d:%02d %02d:%02d:%02d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour,
                  now.tm_min, now.tm_sec);
}

void WriteTags(TIFF* tiff, const DibImage& page, TiffCompression compression)
{
    const TSampleFormat format = SampleFormatOf(page);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, page.Size().width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, page.Size().height);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, CompressionTag(compression, page));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, format.samplesPerPixel);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, format.bitsPerSample);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, format.photometric);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, page.Size().height);
    TIFFSetField(tiff, TIFFTAG_DATETIME, TimeStamp().c_str());
    TIFFSetField(tiff, TIFFTAG_SOFTWARE, "Notav");
    if (page.resolution.x != 0 && page.resolution.y != 0) {
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, double(page.resolution.x));
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, double(page.resolution.y));
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
}

bool WriteTiffPage(TIFF* tiff, const DibImage& page, TiffCompression compression)
{
    WriteTags(tiff, page, compression);
    std::vector<std::byte> row; // libtiff may scribble on the row that it is given
    for (int y = 0; y < page.Size().height; ++y) {
        const auto bytes = std::visit([y](const auto& image) { return std::as_bytes(image.Row(y)); }, page.pixels);
        row.assign(bytes.begin(), bytes.end());
        if (TIFFWriteScanline(tiff, row.data(), y) < 0)
            return false;
    }
    return TIFFWriteDirectory(tiff) != 0;
}

} // namespace

CStatus SaveTiff(const std::filesystem::path& path, TiffCompression compression, int pageCount,
                 const std::function<CResult<DibImage>(int)>& getPage)
{
    if (pageCount < 1)
        return WriteError(path, "There are no pages.");
    CResult<CSafeFile> file = CSafeFile::Create(path);
    if (!file)
        return file.Error();

    const CTiffHandle tiff(file->TempPath(), "w");
    for (int index = 0; index < pageCount; ++index) {
        const CResult<DibImage> page = getPage(index);
        if (!page)
            return page.Error();
        if (!tiff.Get() || !WriteTiffPage(tiff.Get(), *page, compression))
            return WriteError(path, tiff.LastError());
    }
    return file->Commit();
}

CStatus SaveImages(const std::filesystem::path& path, std::span<const DibImage> pages, TiffCompression compression)
{
    return SaveTiff(path, compression, static_cast<int>(pages.size()), [pages](int index) { return pages[index]; });
}

} // namespace notavio
