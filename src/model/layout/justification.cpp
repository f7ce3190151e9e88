#include "model/layout/justification.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace notavio {
namespace {

template <class Value>
std::int64_t Sum(std::span<const TBarDemand> bars, Value value)
{
    return std::transform_reduce(bars.begin(), bars.end(), std::int64_t{0}, std::plus{}, value);
}

// Rounds the running sum, not the shares, so that they add up exactly.
template <class Weight>
std::vector<int> Share(std::span<const TBarDemand> bars, std::int64_t total, Weight weight)
{
    const double whole = static_cast<double>(Sum(bars, weight));
    std::vector<int> shares;
    std::int64_t weightSoFar = 0;
    std::int64_t given = 0;
    for (const TBarDemand& bar : bars) {
        weightSoFar += weight(bar);
        const auto edge = static_cast<std::int64_t>(weightSoFar / whole * total + 0.5);
        shares.push_back(static_cast<int>(edge - given));
        given = edge;
    }
    return shares;
}

int GetWidth(const TBarDemand& bar)
{
    return std::max(bar.width, 1);
}

// A bar too narrow for its own signs still gets some room for its notes.
int GetNoteArea(const TBarDemand& bar)
{
    return std::max({bar.width - bar.ownSigns, bar.width / 4, 1});
}

bool LeavesRoomForNotes(std::span<const TBarDemand> bars, const std::vector<int>& widths)
{
    for (std::size_t index = 0; index < bars.size(); ++index) {
        if (widths[index] - bars[index].insets < widths[index] / 8)
            return false;
    }
    return true;
}

} // namespace

std::vector<int> JustifyBars(std::span<const TBarDemand> bars, const TJustifyOptions& options)
{
    const std::int64_t barCount = std::ssize(bars);
    const std::int64_t ownWidth = Sum(bars, GetWidth);
    // Whoever divides a line among its bars may lose a unit on each.
    const bool fillsLine = ownWidth <= options.lineWidth && ownWidth >= options.lineWidth - barCount - 1;
    if (fillsLine || options.widthsIncludeSigns) {
        std::vector<int> widths = Share(bars, options.lineWidth, GetWidth);
        if (LeavesRoomForNotes(bars, widths))
            return widths;
    }

    const std::int64_t insets = Sum(bars, [](const TBarDemand& bar) { return bar.insets; });
    const std::int64_t noteAreas = Sum(bars, GetNoteArea);
    const bool staysShort = options.isLastLine && 2 * (insets + noteAreas) < options.lineWidth;
    std::vector<int> widths =
        Share(bars, staysShort ? noteAreas : std::max(options.lineWidth - insets, barCount), GetNoteArea);
    for (std::size_t index = 0; index < bars.size(); ++index)
        widths[index] += bars[index].insets;
    return widths;
}

} // namespace notavio
