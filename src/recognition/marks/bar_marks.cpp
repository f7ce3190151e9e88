// A tenuto and a down-bow both show as a band of dark rows; they differ in what hangs from it.

#include "recognition/marks/mark_detectors.h"

namespace notavio {
namespace {

// The stretches of rows for which the test holds, as full-width rectangles, in the order of the heading.
std::vector<TRect> ListBands(const CRunLengthImage& runs, const TRect& window, Heading heading, auto isDark)
{
    const TProfile rows = runs.RowProjection(window);
    std::vector<TRect> bands;
    for (int row = window.top; row < window.bottom; ++row) {
        if (!isDark(rows.At(row)))
            continue;
        if (bands.empty() || bands.back().bottom < row)
            bands.push_back({window.left, row, window.right, row});
        bands.back().bottom = row + 1;
    }
    if (heading == Heading::Up)
        std::ranges::reverse(bands);
    return bands;
}

// The band between the first light columns on either side of x.
TRect CutBand(TRect band, const TProfile& columns, int x, int lightLevel)
{
    for (band.left = x; columns.At(band.left - 1) > lightLevel;)
        --band.left;
    for (band.right = x; columns.At(band.right) > lightLevel;)
        ++band.right;
    return band;
}

std::optional<TRect> FindLegs(const CRunLengthImage& runs, const TRect& bar)
{
    const auto column = [&](int x) { return runs.FindColumnRun(x, bar.Center().y); };
    const auto isLeg = [&](int x) { return column(x).ink && column(x).end - bar.top > 2 * bar.Height(); };
    int left = bar.left + bar.Width() / 4;
    while (left >= bar.left && !isLeg(left))
        --left;
    int right = bar.right - bar.Width() / 4;
    while (right < bar.right && !isLeg(right))
        ++right;
    if (left < bar.left || right >= bar.right)
        return std::nullopt;

    for (int x = left + 1; x < right; ++x)
        if (isLeg(x) || (column(x).ink && bar.top - column(x).start > bar.Height()))
            return std::nullopt;
    return TRect{bar.left, bar.top, bar.right, std::max(column(left).end, column(right).end)};
}

int DarkestColumnNearMiddle(const TProfile& columns)
{
    const int middle = columns.origin + columns.Size() / 2;
    for (int distance = 0;; ++distance)
        for (const int x : {middle - distance, middle + distance})
            if (columns.At(x) == columns.max)
                return x;
}

// Nothing runs on from the dash or through it, as a slur would from its crown or a stem through a ledger line.
bool StandsAlone(const TMarkSearch& search, const TRect& dash, int thickest)
{
    const int slack = search.headWidth / 3 + 1;
    const TRect allowed = dash.Inflated(slack, slack);
    const auto rowStaysInside = [&](int x, int row) {
        const TRun run = search.runs.FindRowRun(x, row);
        return !run.ink || (run.start >= allowed.left && run.end <= allowed.right);
    };
    for (int row = dash.top; row < dash.bottom; ++row)
        if (!rowStaysInside(dash.Center().x, row))
            return false;
    for (int x = dash.left; x < dash.right; ++x) {
        const TRun run = search.runs.FindColumnRun(x, dash.Center().y);
        if (run.ink && (run.Length() > thickest || run.start < allowed.top || run.end > allowed.bottom))
            return false;
    }
    return std::ranges::all_of(std::array{dash.left - 2, dash.right + 1}, [&](int x) {
        return search.runs.CountColumnInk(x, dash.top - 2, dash.bottom + 2) == 0;
    });
}

bool IsDash(const TMarkSearch& search, const TRect& area, const TRect& dash)
{
    const int head = search.headWidth;
    const int slack = head / 3 + 1;
    const int thickest = search.size / 2;
    const bool hasSize =
        dash.Height() >= 2 && dash.Height() <= thickest && dash.Width() >= head - head / 4 && dash.Width() <= 2 * head;
    const bool isOverChord = dash.Center().x >= area.left && dash.Center().x <= area.right &&
                             dash.left >= area.left - slack && dash.right <= area.right + slack;
    return hasSize && isOverChord && StandsAlone(search, dash, thickest) &&
           3 * search.runs.CountInk(dash) > 2 * dash.Width() * dash.Height();
}

} // namespace

std::optional<TRect> FindBracketMark(const TMarkSearch& search, const TRect& area)
{
    const auto isDark = [&](int ink) { return ink >= area.Width() / 2; };
    for (const TRect& rows : ListBands(search.runs, area, Heading::Up, isDark)) {
        const TRect band = rows.Inflated(area.Width() / 3, 0);
        const TRect bar = CutBand(band, search.runs.ColumnProjection(band), band.Center().x, (band.Height() - 1) / 2);
        if (bar.left > band.left && bar.right < band.right && bar.Width() >= search.headWidth - search.headWidth / 4)
            if (const std::optional<TRect> mark = FindLegs(search.runs, bar))
                return mark;
    }
    return std::nullopt;
}

std::optional<TRect> FindDashMark(const TMarkSearch& search, const TRect& area, Heading heading)
{
    const TRect window = area.Inflated(search.headWidth / 2, 0);
    const auto isDarkButNoLine = [&](int ink) { return ink > search.headWidth / 2 && ink < window.Width() - 2; };
    for (const TRect& band : ListBands(search.runs, window, heading, isDarkButNoLine)) {
        const TProfile columns = search.runs.ColumnProjection(band);
        const TRect dash =
            CutBand(band, columns, DarkestColumnNearMiddle(columns), (3 * columns.min + columns.max) / 4);
        if (IsDash(search, area, dash))
            return dash;
    }
    return std::nullopt;
}

} // namespace notavio
