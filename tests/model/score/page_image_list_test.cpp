#include "images/tiff_file.h"
#include "tests/model/signs_fixture.h"
#include "tests/support/files.h"

namespace notavio {
namespace {

using PageImages = CSignsFixture;

constexpr TSize kLetter{77724, 100584};

TEST_F(PageImages, AreFoundBesideAScoreThatWasMovedWithThem)
{
    const CTempFolder folder;
    std::filesystem::create_directory(folder / "old");
    const DibImage pages[] = {{CImage(400, 600), {200, 200}}, {CImage(300, 300), {150, 150}}};
    ASSERT_TRUE(SaveImages(folder / "old/scan.tif", pages, TiffCompression::Group4));
    CPageImageList& saved = AddPart(1).GetPageImages();
    saved.SetImage(0, folder / "old/scan.tif", 0);
    saved.SetImage(2, folder / "old/scan.tif", 1);
    ASSERT_TRUE(m_document.SaveENF(folder / "old/score.enf"));

    std::filesystem::rename(folder / "old", folder / "new");
    ASSERT_TRUE(m_document.LoadENF(folder / "new/score.enf"));
    CPageImageList& images = m_document.GetScore().GetPart(0)->GetPageImages();
    ASSERT_EQ(images.GetCount(), 3);
    EXPECT_TRUE(images.IsValid());
    EXPECT_EQ(images.GetImageInfo(1), nullptr);
    EXPECT_EQ(images.GetBitmap(0)->GetSizeOnPage(kLetter), (TSize{2 * kPageUnitsPerInch, 3 * kPageUnitsPerInch}));
    EXPECT_EQ(images.GetBitmap(2)->GetSizeOnPage(kLetter), (TSize{kLetter.width, kLetter.width}));

    images.SetImage(1, folder / "new/scan.tif", 2);
    EXPECT_FALSE(images.IsValid());
    EXPECT_FALSE(images.GetBitmap(1));
}

} // namespace
} // namespace notavio
