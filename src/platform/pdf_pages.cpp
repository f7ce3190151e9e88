#include "platform/pdf_pages.h"

#include "base/files.h"
#include "images/page_file.h"

#include <QImage>
#include <QPdfDocument>

#include <mutex>

namespace notavio {

namespace {

constexpr int kRenderDpi = 350;
constexpr double kPointsPerInch = 72;

// The renderer does one thing at a time anyway, and its state is shared by all documents, so every call that reaches
// it, opening and closing a document included, holds this lock of ours rather than rely on Qt's. Holding it a little
// longer while rendering keeps the memory down to one page of 32-bit pixels, however many workers there are.
std::mutex g_renderMutex;

// Rendered pages are transparent wherever nothing is printed.
CGreyImage LayOnWhite(const QImage& rendered)
{
    const QImage pixels = rendered.convertToFormat(QImage::Format_ARGB32);
    CGreyImage grey(pixels.width(), pixels.height(), kWhiteLevel);
    for (int y = 0; y < grey.Height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        std::uint8_t* target = grey.Row(y).data();
        for (int x = 0, width = grey.Width(); x < width; ++x) {
            const QRgb pixel = source[x];
            if (qAlpha(pixel) == 0)
                continue;
            const int darkness = kWhiteLevel - (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3;
            target[x] = kWhiteLevel - darkness * qAlpha(pixel) / kWhiteLevel;
        }
    }
    return grey;
}

class CPdfFile : public IPageFile {
public:
    CPdfFile() = default;
    CPdfFile(const CPdfFile&) = delete;
    CPdfFile& operator=(const CPdfFile&) = delete;
    ~CPdfFile() override
    {
        const std::lock_guard lock(g_renderMutex);
        m_document.close();
    }

    QPdfDocument::Error Load(const std::filesystem::path& path)
    {
        const std::lock_guard lock(g_renderMutex);
        return m_document.load(QString::fromStdString(path.string()));
    }

    int GetPageCount() const override
    {
        const std::lock_guard lock(g_renderMutex);
        return m_document.pageCount();
    }

    CResult<DibImage> ReadPage(int number) override
    {
        const std::lock_guard lock(g_renderMutex);
        const QSizeF size = m_document.pagePointSize(number - 1) * kRenderDpi / kPointsPerInch;
        if (!IsPlausiblePageSize(std::llround(size.width()), std::llround(size.height())))
            return TError{"The page has no usable size."};

        const QImage rendered = m_document.render(number - 1, size.toSize());
        if (rendered.isNull())
            return TError{"The page is damaged."};
        return DibImage{LayOnWhite(rendered), {kRenderDpi, kRenderDpi}};
    }

private:
    QPdfDocument m_document{nullptr};
};

TOpenedPageFile OpenPdf(const std::filesystem::path& path)
{
    auto file = std::make_unique<CPdfFile>();
    const QPdfDocument::Error error = file->Load(path);
    if (error == QPdfDocument::Error::IncorrectPassword)
        return ReadError(path, "The file is protected by a password.");
    if (error != QPdfDocument::Error::None || file->GetPageCount() == 0)
        return ReadError(path, "It is not a PDF file, or it is damaged.");
    return std::unique_ptr<IPageFile>(std::move(file));
}

} // namespace

void EnablePdfPages()
{
    SetPdfOpener(OpenPdf);
}

} // namespace notavio
