#include "images/page_file.h"

#include "base/files.h"
#include "base/text.h"
#include "images/bmp_file.h"
#include "images/conversion.h"
#include "images/tiff_file.h"

#include <fstream>

namespace notavio {

namespace fs = std::filesystem;

namespace {

TOpenedPageFile (*g_openPdf)(const fs::path&) = nullptr;

CResult<std::string> ReadSignature(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return ReadError(path, std::generic_category().message(errno) + ".");
    std::string signature(4, '\0');
    file.read(signature.data(), std::ssize(signature));
    return signature;
}

CResult<DibImage> ReadCheckedPage(IPageFile& file, const fs::path& path, int number)
{
    const auto failure = [&](const std::string& reason) {
        return TError{Format("Cannot read page %d of %s: %s", number, path.c_str(), reason.c_str())};
    };
    if (number < 1 || number > file.GetPageCount())
        return failure("The file has no such page.");
    try {
        CResult<DibImage> page = file.ReadPage(number);
        return page ? std::move(page) : failure(page.Error().message);
    } catch (const std::bad_alloc&) {
        return failure("There is not enough memory.");
    }
}

} // namespace

bool IsPageFile(const fs::path& path)
{
    const std::string extension = ExtensionOf(path);
    return extension == ".tif" || extension == ".tiff" || extension == ".bmp" || extension == ".pdf";
}

TOpenedPageFile OpenPageFile(const fs::path& path)
{
    const CResult<std::string> signature = ReadSignature(path);
    if (!signature)
        return signature.Error();
    if (signature->starts_with("BM"))
        return OpenBmp(path);
    // A PDF file may have other bytes before its signature.
    if (g_openPdf && (*signature == "%PDF" || ExtensionOf(path) == ".pdf"))
        return g_openPdf(path);
    return OpenTiffRead(path);
}

void SetPdfOpener(TOpenedPageFile (*openPdf)(const fs::path&))
{
    g_openPdf = openPdf;
}

CResult<int> GetImageFilePageCount(const fs::path& path)
{
    const TOpenedPageFile file = OpenPageFile(path);
    if (!file)
        return file.Error();
    return (*file)->GetPageCount();
}

CResult<DibImage> LoadImagePage(const fs::path& path, int number)
{
    const TOpenedPageFile file = OpenPageFile(path);
    if (!file)
        return file.Error();
    return ReadCheckedPage(**file, path, number);
}

CStatus ConvertPdfToTiff(const fs::path& pdf, const fs::path& tiff, IProgress& progress)
{
    const TOpenedPageFile file = OpenPageFile(pdf);
    if (!file)
        return file.Error();

    const int pageCount = (*file)->GetPageCount();
    CProgressRange pages(progress, pageCount);
    return SaveTiff(tiff, TiffCompression::Group4, pageCount, [&](int index) -> CResult<DibImage> {
        CResult<DibImage> page = ReadCheckedPage(**file, pdf, index + 1);
        if (page)
            ToBilevelInPlace(*page);
        return pages.Step() ? std::move(page) : TError::Cancelled();
    });
}

} // namespace notavio
