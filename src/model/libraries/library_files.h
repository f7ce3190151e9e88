#pragma once

// What the libraries' files have in common.

#include "base/bytes.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>

namespace notavio {

// Creates the folder, which a new user does not have yet, and writes the file safely.
CStatus WriteLibraryFile(const std::filesystem::path& path, TByteSpan bytes);

// Files hold a colour as 0xBBGGRR, the program as 0xRRGGBB.
constexpr std::uint32_t SwapRedAndBlue(std::uint32_t color)
{
    return (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}

} // namespace notavio
