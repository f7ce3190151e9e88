#include "base/files.h"
#include "images/bmp_file.h"
#include "images/gear.h"
#include "images/tiff_file.h"
#include "images/tiff_handle.h"

#include "tests/images/pictures.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

#include <random>

namespace notavio {
namespace {

using testing::HasSubstr;

template <class Image, class MakePixel>
DibImage RandomPage(int width, MakePixel makePixel)
{
    std::mt19937 random(width);
    Image image(width, 7);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y, makePixel(static_cast<std::uint8_t>(random())));
    return {image, {300, 200}};
}

DibImage BilevelPage(int width)
{
    return RandomPage<CImage>(width, [](std::uint8_t value) { return value < 80; });
}

std::vector<DibImage> PagesOfEveryDepth()
{
    return {BilevelPage(33), BilevelPage(64), BilevelPage(1), RandomPage<CGreyImage>(5, std::identity()),
            RandomPage<CColourImage>(5, [](std::uint8_t value) {
                return TRgb{value, 1, 2};
            })};
}

class PageFiles : public testing::Test {
protected:
    CTempFolder m_folder;
    std::filesystem::path m_path = m_folder / "pages";
};

TEST_F(PageFiles, TiffPagesComeBackBitForBit)
{
    const std::vector<DibImage> pages = PagesOfEveryDepth();
    for (const auto compression : {TiffCompression::None, TiffCompression::PackBits, TiffCompression::Group4}) {
        ASSERT_TRUE(SaveImages(m_path, pages, compression));
        ASSERT_EQ(*GetImageFilePageCount(m_path), 5);
        for (int number = 1; number <= 5; ++number)
            EXPECT_EQ(*LoadImagePage(m_path, number), pages[number - 1]) << number;
    }
    for (const int number : {0, 6})
        EXPECT_THAT(LoadImagePage(m_path, number).Error().message, HasSubstr("no such page"));
}

// Runs longer than any one code of the fax coding, on a printed page and on rows wider than it.
TEST_F(PageFiles, LongRunsOfGroup4PagesComeBackBitForBit)
{
    const CResult<DibImage> printed = LoadImagePage(TestData("pages/jumps.tif"), 1);
    ASSERT_TRUE(printed);
    CImage wide(3000, 6);
    wide.FillRect({0, 1, 3000, 2}, true);
    wide.FillRect({2999, 3, 3000, 4}, true);
    wide.FillRect({5, 4, 2900, 6}, true);
    const std::vector<DibImage> pages{*printed, {wide, {300, 300}}, BilevelPage(33)};
    ASSERT_TRUE(SaveImages(m_path, pages, TiffCompression::Group4));
    ASSERT_EQ(*GetImageFilePageCount(m_path), 3);
    for (int number = 1; number <= 3; ++number)
        EXPECT_EQ(*LoadImagePage(m_path, number), pages[number - 1]) << number;
}

TEST_F(PageFiles, BmpPagesComeBackBitForBit)
{
    for (const DibImage& page : PagesOfEveryDepth()) {
        ASSERT_TRUE(SaveBmp(m_path, page));
        EXPECT_EQ(*LoadImagePage(m_path, 1), page);
    }
}

TEST_F(PageFiles, AFailedSaveLeavesTheOldFile)
{
    ASSERT_TRUE(WriteFileSafely(m_path, AsBytes("old")));
    EXPECT_FALSE(SaveTiff(m_path, TiffCompression::Group4, 2, [](int index) -> CResult<DibImage> {
        return index == 0 ? CResult(BilevelPage(9)) : TError{"unreadable"};
    }));
    EXPECT_EQ(AsText(*ReadFile(m_path)), "old");
}

// Each case stores the same 16 by 16 page, with ink in its top left pixel only, as another program might.
TEST_F(PageFiles, TiffLayoutsOfOtherProgramsAreReadRightly)
{
    struct TCase {
        const char* name;
        std::vector<std::pair<std::uint32_t, int>> tags;
        std::uint8_t paper;
        std::uint8_t ink;
        std::size_t inkIndex = 0;
    };
    const TCase cases[] = {
        {"white is zero", {{TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE}}, 0, 255},
        {"palette", {{TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE}}, 7, 200},
        {"tiled", {{TIFFTAG_TILEWIDTH, 16}, {TIFFTAG_TILELENGTH, 16}, {TIFFTAG_COMPRESSION, COMPRESSION_LZW}}, 255, 0},
        {"planar",
         {{TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB},
          {TIFFTAG_SAMPLESPERPIXEL, 3},
          {TIFFTAG_PLANARCONFIG, PLANARCONFIG_SEPARATE}},
         255,
         0},
        {"bottom up", {{TIFFTAG_ORIENTATION, ORIENTATION_BOTLEFT}}, 255, 0, 240},
        {"on its side", {{TIFFTAG_ORIENTATION, ORIENTATION_RIGHTTOP}}, 255, 0, 240},
    };
    CImage expected(16, 16);
    expected.SetPixel(0, 0, true);

    for (const TCase& layout : cases) {
        {
            const CTiffHandle file(m_path, "w");
            TIFF* tiff = file.Get();
            TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 16);
            TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 16);
            TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
            TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
            TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 118.11);
            for (const auto& [tag, value] : layout.tags)
                TIFFSetField(tiff, tag, value);
            std::uint16_t palette[256] = {};
            palette[layout.paper] = 0xFFFF;
            if (file.Tag<std::uint16_t>(TIFFTAG_PHOTOMETRIC) == PHOTOMETRIC_PALETTE)
                TIFFSetField(tiff, TIFFTAG_COLORMAP, palette, palette, palette);

            TBytes samples(256, layout.paper);
            samples[layout.inkIndex] = layout.ink;
            const auto write = TIFFIsTiled(tiff) ? TIFFWriteEncodedTile : TIFFWriteEncodedStrip;
            for (int plane = 0; plane < file.Tag<std::uint16_t>(TIFFTAG_SAMPLESPERPIXEL, 1); ++plane)
                write(tiff, plane, samples.data(), std::ssize(samples));
        }
        CResult<DibImage> page = LoadImagePage(m_path, 1);
        ASSERT_TRUE(page) << page.Error().message;
        ToBilevelInPlace(*page);
        EXPECT_EQ(std::get<CImage>(page->pixels), expected) << layout.name;
        EXPECT_EQ(page->resolution.Mean(), (300 + 200) / 2) << layout.name;
    }
}

TEST_F(PageFiles, BadBitmapsAreRefusedByName)
{
    const auto patched = [](std::size_t position, std::uint8_t value) {
        TBytes bytes = EncodeBmp(BilevelPage(40));
        bytes[position] = value;
        return bytes;
    };
    const std::pair<TBytes, const char*> cases[] = {
        {patched(30, 1), "compressed bitmap"}, // run-length coded
        {patched(21, 0x7F), "damaged"},        // two thousand million pixels wide
        {patched(22, 200), "damaged"},         // more rows than the file holds
        {patched(28, 3), "damaged"},           // three bits to a pixel
        {patched(0, 'X'), "unsupported format"},
    };
    for (const auto& [bytes, reason] : cases) {
        ASSERT_TRUE(WriteFileSafely(m_path, bytes));
        CGear gear;
        const CStatus status = gear.LoadPage(m_path, 1);
        ASSERT_FALSE(status);
        EXPECT_THAT(status.Error().message, testing::AllOf(HasSubstr(m_path.string()), HasSubstr(reason)));
    }
}

} // namespace
} // namespace notavio
