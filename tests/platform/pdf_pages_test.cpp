#include "platform/pdf_pages.h"

#include "base/files.h"
#include "images/gear.h"
#include "images/page_file.h"

#include "tests/support/files.h"

#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace notavio {
namespace {

class PdfPages : public testing::Test {
protected:
    // Two pages of two inches square; the second has a black square inch in its corner.
    PdfPages()
    {
        EnablePdfPages();
        QPdfWriter writer(m_pdf.c_str());
        writer.setPageSize(QPageSize({2, 2}, QPageSize::Inch));
        writer.setPageMargins({});
        QPainter painter(&writer);
        writer.newPage();
        painter.fillRect(0, 0, writer.resolution(), writer.resolution(), Qt::black);
    }

    CTempFolder m_folder;
    std::filesystem::path m_pdf = m_folder / "song.pdf";
    std::filesystem::path m_tiff = m_folder / "song.tif";
    CProgress m_progress;
};

TEST_F(PdfPages, BecomeATiffFileOfInkOnWhiteAtTheirTrueSize)
{
    ASSERT_TRUE(ConvertPdfToTiff(m_pdf, m_tiff, m_progress));
    EXPECT_EQ(*GetImageFilePageCount(m_tiff), 2);

    CGear gear;
    ASSERT_TRUE(gear.LoadPage(m_tiff, 2));
    const int dpi = gear.GetResolution().Mean();
    EXPECT_EQ(gear.GetImage().Width(), 2 * dpi);
    EXPECT_NEAR(gear.GetImage().CountInk(), dpi * dpi, 4 * dpi);
}

TEST_F(PdfPages, AFailedOrCancelledConversionLeavesAnExistingTiffFile)
{
    ASSERT_TRUE(WriteFileSafely(m_tiff, AsBytes("unrelated")));
    m_progress.Cancel();
    EXPECT_TRUE(ConvertPdfToTiff(m_pdf, m_tiff, m_progress).Error().cancelled);

    ASSERT_TRUE(WriteFileSafely(m_pdf, AsBytes("%PDF-1.4 and no more")));
    EXPECT_FALSE(ConvertPdfToTiff(m_pdf, m_tiff, m_progress).Error().cancelled);
    EXPECT_EQ(AsText(*ReadFile(m_tiff)), "unrelated");
}

} // namespace
} // namespace notavio
