// TIFF files of one or many pages, through libtiff.

#pragma once

#include "images/page_file.h"

#include <functional>

namespace notavio {

TOpenedPageFile OpenTiffRead(const std::filesystem::path& path);

// Group 4 is for black and white only; a grey or colour page among the others is packed with LZW.
enum class TiffCompression { None, PackBits, Group4 };

// Asks for the pages one by one, counting from 0, so that a long file never lies in memory as a whole. The first
// error ends the writing and leaves an existing file as it was.
CStatus SaveTiff(const std::filesystem::path& path, TiffCompression compression, int pageCount,
                 const std::function<CResult<DibImage>(int index)>& getPage);

CStatus SaveImages(const std::filesystem::path& path, std::span<const DibImage> pages, TiffCompression compression);

} // namespace notavio
