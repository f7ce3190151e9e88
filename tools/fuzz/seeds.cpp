// notavio-fuzz-seeds FOLDER PAGEFILE... writes, for the first page of each page file, BMP and TIFF copies in the
// depths and packings that the readers know, and adds a small MIDI file. The fuzzers start from these.

#include "base/files.h"
#include "images/bmp_file.h"
#include "images/conversion.h"
#include "images/page_file.h"
#include "images/tiff_file.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>

namespace {

using namespace notavio;

// Format 1: a conductor track with a tempo and a time signature, and a track with a program change, a sysex message,
// a name and two notes in running status, the first ended by a note-on of velocity 0 and the second by a note-off.
const std::uint8_t kMidiFile[] = {
    'M',  'T',  'h',  'd',  0,    0,    0,    6,    0,    1,    0,    2,    0x01, 0xE0,             //
    'M',  'T',  'r',  'k',  0,    0,    0,    19,                                                   //
    0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x58, 0x04, 0x03, 0x02, 0x18, 0x08,       //
    0x00, 0xFF, 0x2F, 0x00,                                                                         //
    'M',  'T',  'r',  'k',  0,    0,    0,    36,                                                   //
    0x00, 0xC0, 0x28, 0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x00, 0xFF, 0x03, 0x01, 'A',  //
    0x00, 0x90, 0x3C, 0x64, 0x83, 0x60, 0x3C, 0x00, 0x00, 0x3E, 0x50, 0x83, 0x60, 0x80, 0x3E, 0x40, //
    0x00, 0xFF, 0x2F, 0x00,                                                                         //
};

bool Report(const CStatus& status)
{
    if (!status)
        std::fprintf(stderr, "%s\n", status.Error().message.c_str());
    return bool(status);
}

bool WriteSeeds(const std::filesystem::path& folder, const std::filesystem::path& source, int index)
{
    CResult<DibImage> page = LoadImagePage(source, 1);
    if (!page) {
        std::fprintf(stderr, "%s\n", page.Error().message.c_str());
        return false;
    }
    const std::string stem = (folder / ("page" + std::to_string(index))).string();
    // A fuzzer mutates small inputs faster and more thoroughly, so the pages shrink to a few hundred bytes.
    ToBilevelInPlace(*page);
    const CImage& full = std::get<CImage>(page->pixels);
    const TSize small{std::max(full.Width() / 16, 8), std::max(full.Height() / 16, 8)};
    page->pixels = ScaledBilevelCopy(full, small, 128);
    DibImage grey{ScaleBilevelToGrey(full, small), page->resolution};
    return Report(SaveBmp(stem + "-bilevel.bmp", *page)) && Report(SaveBmp(stem + "-grey.bmp", grey)) &&
           Report(SaveImages(stem + "-g4.tif", std::span(&*page, 1), TiffCompression::Group4)) &&
           Report(SaveImages(stem + "-packbits.tif", std::span(&grey, 1), TiffCompression::PackBits));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: notavio-fuzz-seeds FOLDER PAGEFILE...\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    bool ok = Report(WriteFileSafely(folder / "song.mid", kMidiFile));
    for (int i = 2; i < argc; ++i)
        ok = WriteSeeds(folder, argv[i], i - 1) && ok;
    return ok ? 0 : 1;
}
