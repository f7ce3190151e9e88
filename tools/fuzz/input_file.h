// The readers under test open files by name, so each input is written to a file of this process's own first.

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace notavio {

// Replaces the content of a file in the temporary folder whose name ends with the extension, and gives its path.
const std::filesystem::path& WriteFuzzInput(const std::uint8_t* data, std::size_t size, std::string_view extension);

} // namespace notavio
