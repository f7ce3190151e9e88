#include "base/canvas.h"

#include "base/text.h"

#include <atomic>

namespace notavio {
namespace {

std::atomic<const ITextMetrics*> g_textMetrics;

double EstimateWidthInEms(char32_t character)
{
    if (std::u32string_view(U" fijlrtI.,:;!'()-").find(character) != std::u32string_view::npos)
        return 0.3;
    if (character == 'm' || character == 'w' || (character >= 'A' && character <= 'Z'))
        return 0.72;
    constexpr char32_t kFirstIdeograph = 0x2E80;
    return character >= kFirstIdeograph ? 1.0 : 0.48;
}

} // namespace

double GetTextWidth(std::string_view text, const TFont& font)
{
    if (const ITextMetrics* metrics = g_textMetrics)
        return metrics->GetTextWidth(text, font);
    double ems = 0;
    for (const char32_t character : ToCodePoints(text))
        ems += EstimateWidthInEms(character);
    return ems * font.size;
}

void InstallTextMetrics(const ITextMetrics* metrics)
{
    g_textMetrics = metrics;
}

} // namespace notavio
