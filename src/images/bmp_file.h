// Uncompressed Windows bitmap files, which hold one page.

#pragma once

#include "base/bytes.h"
#include "images/page_file.h"

namespace notavio {

CResult<DibImage> DecodeBmp(TByteSpan bytes);
TBytes EncodeBmp(const DibImage& page);

TOpenedPageFile OpenBmp(const std::filesystem::path& path);
CStatus SaveBmp(const std::filesystem::path& path, const DibImage& page);

} // namespace notavio
