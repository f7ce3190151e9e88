// Text is UTF-8 in memory and in the files we write. Nothing here depends on the user's locale.

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace notavio {

bool IsValidUtf8(std::string_view bytes);
std::string Windows1252ToUtf8(std::string_view bytes);
// Characters that the code page lacks become '?'.
std::string Utf8ToWindows1252(std::string_view text);

// Text from a file: UTF-8 where it is valid as such, otherwise taken as Windows-1252.
std::string DecodeStoredText(std::string_view bytes);

// A byte that belongs to no character becomes U+FFFD.
std::u32string ToCodePoints(std::string_view text);
std::string ToUtf8(std::u32string_view codePoints);
std::string ToUtf8(char32_t codePoint);

// printf into a string, always with a decimal point.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);

// The whole text must be the number, apart from white space around it.
std::optional<int> ParseInt(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

std::string_view Trim(std::string_view text);
std::vector<std::string_view> Split(std::string_view text, char separator);
std::string ToLowerAscii(std::string_view text);
bool EqualsIgnoringCase(std::string_view first, std::string_view second); // of ASCII letters

} // namespace notavio
