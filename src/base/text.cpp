#include "base/text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace notavio {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;

// Windows-1252 differs from Latin-1 only in the 32 bytes from 0x80.
constexpr char32_t kFirstSpecialByte = 0x80;
constexpr std::u32string_view kSpecialBytes = U"€\x81‚ƒ„…†‡ˆ‰Š‹Œ\x8DŽ\x8F\x90‘’“”•–—˜™š›œ\x9DžŸ";
static_assert(kSpecialBytes.size() == 32);

char32_t FromWindows1252(unsigned char byte)
{
    const char32_t index = byte - kFirstSpecialByte;
    return index < kSpecialBytes.size() ? kSpecialBytes[index] : byte;
}

char ToWindows1252(char32_t codePoint)
{
    if (const std::size_t index = kSpecialBytes.find(codePoint); index != std::u32string_view::npos)
        return static_cast<char>(kFirstSpecialByte + index);
    const auto byte = static_cast<unsigned char>(codePoint);
    return FromWindows1252(byte) == codePoint ? static_cast<char>(byte) : '?';
}

bool IsEncodable(char32_t codePoint)
{
    const bool isSurrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return codePoint <= kLastCodePoint && !isSurrogate;
}

std::size_t EncodedLength(char32_t codePoint)
{
    return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

// Removes one character from the front of the text, or one byte if no valid character starts there.
std::optional<char32_t> TakeCodePoint(std::string_view& text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    const std::size_t length = std::countl_one(lead);
    if (length == 0)
        return lead;
    if (length == 1 || length > 4 || length - 1 > text.size())
        return std::nullopt;

    char32_t codePoint = lead & (0x7F >> length);
    for (const unsigned char byte : text.substr(0, length - 1)) {
        if (std::countl_one(byte) != 1)
            return std::nullopt;
        codePoint = codePoint << 6 | (byte & 0x3F);
    }
    if (!IsEncodable(codePoint) || EncodedLength(codePoint) != length)
        return std::nullopt;
    text.remove_prefix(length - 1);
    return codePoint;
}

char LowerAscii(char letter)
{
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

template <class T>
std::optional<T> ParseNumber(std::string_view text)
{
    text = Trim(text);
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    while (!bytes.empty())
        if (!TakeCodePoint(bytes))
            return false;
    return true;
}

std::string Windows1252ToUtf8(std::string_view bytes)
{
    std::string text;
    for (const unsigned char byte : bytes)
        text += ToUtf8(FromWindows1252(byte));
    return text;
}

std::string Utf8ToWindows1252(std::string_view text)
{
    std::string bytes;
    for (const char32_t codePoint : ToCodePoints(text))
        bytes += ToWindows1252(codePoint);
    return bytes;
}

std::string DecodeStoredText(std::string_view bytes)
{
    return IsValidUtf8(bytes) ? std::string(bytes) : Windows1252ToUtf8(bytes);
}

std::u32string ToCodePoints(std::string_view text)
{
    std::u32string codePoints;
    while (!text.empty())
        codePoints += TakeCodePoint(text).value_or(kReplacementCharacter);
    return codePoints;
}

std::string ToUtf8(std::u32string_view codePoints)
{
    std::string text;
    for (const char32_t codePoint : codePoints)
        text += ToUtf8(codePoint);
    return text;
}

std::string ToUtf8(char32_t codePoint)
{
    if (!IsEncodable(codePoint))
        codePoint = kReplacementCharacter;
    const std::size_t length = EncodedLength(codePoint);
    std::string bytes(length, '\0');
    for (std::size_t i = length - 1; i > 0; --i, codePoint >>= 6)
        bytes[i] = static_cast<char>(0x80 | (codePoint & 0x3F));
    bytes[0] = static_cast<char>(length == 1 ? codePoint : (0xFF00 >> length) | codePoint);
    return bytes;
}

std::string Format(const char* format, ...)
{
    static const locale_t plainLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    const locale_t userLocale = uselocale(plainLocale);

    std::va_list arguments;
    va_start(arguments, format);
    std::string text(std::max(0, std::vsnprintf(nullptr, 0, format, arguments)), '\0');
    va_end(arguments);
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);

    uselocale(userLocale);
    return text;
}

std::optional<int> ParseInt(std::string_view text)
{
    return ParseNumber<int>(text);
}

std::optional<double> ParseDouble(std::string_view text)
{
    const std::optional<double> value = ParseNumber<double>(text);
    return value && std::isfinite(*value) ? value : std::nullopt;
}

std::string_view Trim(std::string_view text)
{
    constexpr std::string_view kWhiteSpace = " \t\r\n";
    text.remove_prefix(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
    return text.substr(0, text.find_last_not_of(kWhiteSpace) + 1);
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    for (std::size_t end; (end = text.find(separator)) != std::string_view::npos; text.remove_prefix(end + 1))
        pieces.push_back(text.substr(0, end));
    pieces.push_back(text);
    return pieces;
}

std::string ToLowerAscii(std::string_view text)
{
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), LowerAscii);
    return lower;
}

bool EqualsIgnoringCase(std::string_view first, std::string_view second)
{
    return std::ranges::equal(first, second, {}, LowerAscii, LowerAscii);
}

} // namespace notavio
