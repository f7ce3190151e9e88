// Files of page images: TIFF, BMP and PDF. Opening one decodes nothing, and pages are loaded one at a time.

#pragma once

#include "base/progress.h"
#include "base/result.h"
#include "images/dib_image.h"

#include <filesystem>
#include <memory>

namespace notavio {

// One thread at a time; workers open the file each for itself.
class IPageFile {
public:
    virtual ~IPageFile() = default;

    virtual int GetPageCount() const = 0;
    // Pages count from 1, and the number must be one of the file's. An error gives the reason without the file's name.
    virtual CResult<DibImage> ReadPage(int number) = 0;
};

using TOpenedPageFile = CResult<std::unique_ptr<IPageFile>>;

// Whether the extension is that of a page file.
bool IsPageFile(const std::filesystem::path& path);

// Goes by the file's content. Errors name the file.
TOpenedPageFile OpenPageFile(const std::filesystem::path& path);

// Rendering PDF takes the platform's help, which is named once at start-up.
void SetPdfOpener(TOpenedPageFile (*openPdf)(const std::filesystem::path& path));

CResult<int> GetImageFilePageCount(const std::filesystem::path& path);

// One page in the depth that the file holds. Errors name the file and the page.
CResult<DibImage> LoadImagePage(const std::filesystem::path& path, int number);

// Writes the PDF's pages, in black and white, as one TIFF file. A file of that name is replaced only on success.
CStatus ConvertPdfToTiff(const std::filesystem::path& pdf, const std::filesystem::path& tiff, IProgress& progress);

} // namespace notavio
