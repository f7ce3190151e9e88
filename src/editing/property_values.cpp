#include "editing/property_values.h"

#include "base/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace notavio {
namespace {

constexpr int kValidDenominators[] = {1, 2, 4, 8, 16, 32, 64, 128};

int CeilDiv(int value, int divisor)
{
    return (value + divisor - 1) / divisor;
}

// The leading number of a text, as far as it goes; 0 without one.
int LeadingNumber(std::string_view text)
{
    std::size_t end = 0;
    if (end < text.size() && text[end] == '-')
        ++end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    return ParseInt(text.substr(0, end)).value_or(0);
}

} // namespace

int ArpeggioSliderOfStyle(int style)
{
    switch (style) {
    case 0: return 0;
    case 32: return 1;
    case 96: return 3;
    case 128: return 4;
    default: return 2;
    }
}

int ArpeggioStyleOfSlider(int position)
{
    constexpr int kStyles[] = {0, 32, 64, 96};
    return position >= 0 && position < 4 ? kStyles[position] : 128;
}

int KeyIndexOf(const TKeySignature& key)
{
    return key.sign == Accidental::Flat ? kNoAccidentalsIndex - key.count : kNoAccidentalsIndex + key.count;
}

TKeySignature KeyOfIndex(int index, bool showChangeAtLineEnd)
{
    index = std::clamp(index, 0, 2 * kNoAccidentalsIndex);
    return {.count = std::abs(index - kNoAccidentalsIndex),
            .sign = index < kNoAccidentalsIndex ? Accidental::Flat : Accidental::Sharp,
            .showChangeAtLineEnd = showChangeAtLineEnd};
}

std::string FormatTimeSignature(const TTimeSignature& time)
{
    if (time.denominator != TTimeSignature::kAsSymbol)
        return Format("%i/%i", time.numerator, time.denominator);
    return time.numerator == 2 ? "C|" : "C";
}

std::optional<TTimeSignature> ParseTimeSignature(std::string_view text, bool showChangeAtLineEnd)
{
    text = Trim(text);
    if (text == "c" || text == "C")
        return TTimeSignature{4, TTimeSignature::kAsSymbol, showChangeAtLineEnd};
    if (text == "c|" || text == "C|")
        return TTimeSignature{2, TTimeSignature::kAsSymbol, showChangeAtLineEnd};
    const int numerator = LeadingNumber(text);
    const std::size_t slash = text.find('/');
    if (slash == 0)
        return {};
    const int denominator = LeadingNumber(slash == std::string_view::npos ? text : text.substr(slash + 1));
    const int count = std::abs(numerator);
    if (count == 0 || count > TTimeSignature::kMaxNumerator ||
        std::ranges::find(kValidDenominators, std::abs(denominator)) == std::end(kValidDenominators))
        return {};
    return TTimeSignature{count, std::abs(denominator), showChangeAtLineEnd};
}

std::array<int, 5> TrillExampleCounts(int level)
{
    return {4 * level, 2 * level, 2 * CeilDiv(level, 2), 2 * CeilDiv(level, 4), 2 * CeilDiv(level, 8)};
}

TTupletLabel MakeTupletLabel(int division, int value, bool hideValue)
{
    division = std::max(division, 1);
    value = std::max(value, 1);
    return {{division, value}, hideValue ? Format("%i", division) : Format("%i:%i", division, value)};
}

int RescaleTempo(int beatsPerMinute, NoteValue oldUnit, int oldDots, NoteValue newUnit, int newDots)
{
    const std::int64_t oldLength = TicksOf(oldUnit, oldDots);
    const std::int64_t newLength = TicksOf(newUnit, newDots);
    if (newLength <= 0)
        return beatsPerMinute;
    return static_cast<int>((beatsPerMinute * oldLength * 2 + newLength) / (2 * newLength));
}

} // namespace notavio
