#include "images/bmp_file.h"

#include "base/files.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace notavio {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40; // later versions append to it
constexpr std::size_t kPaletteEntrySize = 4;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kBitFields = 3; // uncompressed too, with masks that say where the colours lie
constexpr int kDpiIfUnstated = 300;

std::size_t StoredRowSize(int width, int bitCount)
{
    return (std::size_t(width) * bitCount + 31) / 32 * 4;
}

struct TBmpLayout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    TResolution resolution;
    std::array<std::uint32_t, 3> masks{}; // of red, green and blue, above 8 bits
    std::vector<TRgb> palette;            // an entry for every value, up to 8 bits
    TByteSpan rows;

    TByteSpan Row(int y) const
    {
        const std::size_t size = StoredRowSize(width, bitCount);
        return rows.subspan(size * (topDown ? y : height - 1 - y), size);
    }
};

std::array<std::uint32_t, 3> ReadMasks(CByteReader& reader, std::uint32_t compression, int bitCount)
{
    if (compression == kBitFields)
        return {reader.ReadU32(), reader.ReadU32(), reader.ReadU32()};
    if (bitCount == 16)
        return {0x7C00, 0x03E0, 0x001F};
    return {0xFF0000, 0x00FF00, 0x0000FF};
}

std::vector<TRgb> ReadPalette(CByteReader& reader, int bitCount, std::uint32_t usedCount)
{
    std::vector<TRgb> palette(std::size_t{1} << bitCount);
    const std::size_t storedCount = usedCount == 0 ? palette.size() : std::min<std::size_t>(usedCount, palette.size());
    for (auto& [red, green, blue] : std::span(palette).first(storedCount)) {
        blue = reader.ReadU8();
        green = reader.ReadU8();
        red = reader.ReadU8();
        reader.Skip(1);
    }
    return palette;
}

CResult<TBmpLayout> ReadLayout(TByteSpan bytes)
{
    const TError damaged{"The bitmap file is damaged."};
    CByteReader reader(bytes, ByteOrder::LittleEndian);
    const bool isBitmap = reader.ReadText(2) == "BM";
    reader.Skip(8); // the file's size, which writers often get wrong, and two reserved words
    const std::size_t rowsOffset = reader.ReadU32();
    const std::size_t headerSize = reader.ReadU32();
    const std::int64_t width = reader.ReadI32();
    const std::int64_t height = reader.ReadI32();
    reader.Skip(2); // planes
    const int bitCount = reader.ReadU16();
    const std::uint32_t compression = reader.ReadU32();
    reader.Skip(4); // the size of the rows, optional
    const int dpiX = PlausibleDpi(reader.ReadI32() / kInchesPerMetre, kDpiIfUnstated);
    const int dpiY = PlausibleDpi(reader.ReadI32() / kInchesPerMetre, kDpiIfUnstated);
    const std::uint32_t usedColours = reader.ReadU32();
    reader.Skip(4); // important colours

    constexpr int kBitCounts[] = {1, 4, 8, 16, 24, 32};
    if (!isBitmap || reader.Failed() || headerSize < kInfoHeaderSize)
        return damaged;
    if (compression != kUncompressed && compression != kBitFields)
        return TError{"Cannot open image. Notavio does not support compressed bitmap files."};
    if (!std::ranges::count(kBitCounts, bitCount) || !IsPlausiblePageSize(width, std::abs(height)))
        return damaged;

    TBmpLayout layout{int(width), int(std::abs(height)), height < 0, bitCount, {dpiX, dpiY}};
    if (bitCount > 8) {
        layout.masks = ReadMasks(reader, compression, bitCount);
    } else {
        reader.Seek(kFileHeaderSize + headerSize);
        layout.palette = ReadPalette(reader, bitCount, usedColours);
    }
    reader.Seek(rowsOffset);
    layout.rows = reader.ReadBytes(StoredRowSize(layout.width, bitCount) * layout.height);
    if (reader.Failed())
        return damaged;
    return layout;
}

int PaletteIndex(TByteSpan row, int x, int bitCount)
{
    if (bitCount == 8)
        return row[x];
    return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
}

std::uint8_t MaskedSample(std::uint32_t pixel, std::uint32_t mask)
{
    return mask == 0 ? 0 : static_cast<std::uint8_t>(std::uint64_t{pixel & mask} * kWhiteLevel / mask);
}

TRgb ColourAt(const TBmpLayout& layout, TByteSpan row, int x)
{
    if (!layout.palette.empty())
        return layout.palette[PaletteIndex(row, x, layout.bitCount)];
    const int byteCount = layout.bitCount / 8;
    CByteReader reader(row.subspan(x * byteCount), ByteOrder::LittleEndian);
    const auto pixel = static_cast<std::uint32_t>(reader.ReadUnsigned(byteCount));
    const auto [red, green, blue] = layout.masks;
    return {MaskedSample(pixel, red), MaskedSample(pixel, green), MaskedSample(pixel, blue)};
}

CImage DecodeBilevel(const TBmpLayout& layout)
{
    CImage image(layout.width, layout.height);
    for (int y = 0; y < layout.height; ++y)
        image.SetRow(y, layout.Row(y));
    const auto brightness = [](TRgb colour) { return colour[0] + colour[1] + colour[2]; };
    if (brightness(layout.palette[0]) < brightness(layout.palette[1]))
        image.Invert();
    return image;
}

template <class Pixel, class Conversion>
CPixelImage<Pixel> DecodePixels(const TBmpLayout& layout, Conversion toPixel)
{
    CPixelImage<Pixel> image(layout.width, layout.height);
    for (int y = 0; y < layout.height; ++y) {
        const TByteSpan row = layout.Row(y);
        for (int x = 0; x < layout.width; ++x)
            image.SetPixel(x, y, toPixel(ColourAt(layout, row, x)));
    }
    return image;
}

bool IsGreyPalette(const std::vector<TRgb>& palette)
{
    const auto isGrey = [](TRgb colour) { return colour[0] == colour[1] && colour[1] == colour[2]; };
    return !palette.empty() && std::ranges::all_of(palette, isGrey);
}

void WriteHeaders(CByteWriter& writer, const DibImage& page, int bitCount, int paletteSize)
{
    const auto [width, height] = page.Size();
    const std::size_t rowsOffset = kFileHeaderSize + kInfoHeaderSize + kPaletteEntrySize * paletteSize;
    const std::size_t rowsSize = StoredRowSize(width, bitCount) * height;
    writer.WriteText("BM");
    writer.WriteU32(rowsOffset + rowsSize);
    writer.WriteU32(0); // reserved
    writer.WriteU32(rowsOffset);

    writer.WriteU32(kInfoHeaderSize);
    writer.WriteI32(width);
    writer.WriteI32(height);
    writer.WriteU16(1); // planes
    writer.WriteU16(bitCount);
    writer.WriteU32(kUncompressed);
    writer.WriteU32(rowsSize);
    writer.WriteI32(std::lround(page.resolution.x * kInchesPerMetre));
    writer.WriteI32(std::lround(page.resolution.y * kInchesPerMetre));
    writer.WriteU32(paletteSize); // used
    writer.WriteU32(paletteSize); // important
}

TBytes StoredRow(const CColourImage& image, int y)
{
    TBytes row;
    for (const auto& [red, green, blue] : image.Row(y))
        row.insert(row.end(), {blue, green, red});
    return row;
}

TBytes StoredRow(const auto& image, int y)
{
    return {image.Row(y).begin(), image.Row(y).end()};
}

class CBmpFile : public IPageFile {
public:
    explicit CBmpFile(TBytes bytes) : m_bytes(std::move(bytes)) {}

    int GetPageCount() const override { return 1; }
    CResult<DibImage> ReadPage(int) override { return DecodeBmp(m_bytes); }

private:
    TBytes m_bytes;
};

} // namespace

CResult<DibImage> DecodeBmp(TByteSpan bytes)
{
    const CResult<TBmpLayout> layout = ReadLayout(bytes);
    if (!layout)
        return layout.Error();
    if (layout->bitCount == 1)
        return DibImage{DecodeBilevel(*layout), layout->resolution};
    if (IsGreyPalette(layout->palette))
        return DibImage{DecodePixels<std::uint8_t>(*layout, [](TRgb grey) { return grey[0]; }), layout->resolution};
    return DibImage{DecodePixels<TRgb>(*layout, std::identity()), layout->resolution};
}

TBytes EncodeBmp(const DibImage& page)
{
    const int bitCount = page.IsBilevel() ? 1 : std::holds_alternative<CGreyImage>(page.pixels) ? 8 : 24;
    const int paletteSize = bitCount <= 8 ? 1 << bitCount : 0;

    CByteWriter writer(ByteOrder::LittleEndian);
    WriteHeaders(writer, page, bitCount, paletteSize);
    for (int value = 0; value < paletteSize; ++value) {
        const std::uint8_t level = !page.IsBilevel() ? value : value == 0 ? kWhiteLevel : kBlackLevel;
        writer.WriteBytes(TBytes{level, level, level, 0});
    }
    for (int y = page.Size().height - 1; y >= 0; --y) {
        TBytes row = std::visit([y](const auto& image) { return StoredRow(image, y); }, page.pixels);
        row.resize(StoredRowSize(page.Size().width, bitCount));
        writer.WriteBytes(row);
    }
    return writer.TakeBytes();
}

TOpenedPageFile OpenBmp(const std::filesystem::path& path)
{
    CResult<TBytes> bytes = ReadFile(path);
    if (!bytes)
        return bytes.Error();
    if (const CResult<TBmpLayout> layout = ReadLayout(*bytes); !layout)
        return ReadError(path, layout.Error().message);
    return std::unique_ptr<IPageFile>(std::make_unique<CBmpFile>(std::move(*bytes)));
}

CStatus SaveBmp(const std::filesystem::path& path, const DibImage& page)
{
    return WriteFileSafely(path, EncodeBmp(page));
}

} // namespace notavio
