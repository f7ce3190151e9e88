#include "recognition/barlines/stroke_profiles.h"

namespace notavio {
namespace {

// The column nearest to the middle that reaches the level, at most `reach` columns away; the right one on a tie.
std::optional<int> FindFromMiddle(const TProfile& columns, int level, int reach)
{
    const int middle = columns.origin + columns.Size() / 2;
    for (int distance = 0; distance <= reach; ++distance)
        for (const int x : {middle + distance, middle - distance})
            if (columns.At(x) >= std::max(level, 1))
                return x;
    return std::nullopt;
}

TColumnRun Widen(const TProfile& columns, TColumnRun run, int level)
{
    while (run.left > columns.origin && columns.At(run.left - 1) >= level)
        --run.left;
    while (run.right < columns.End() && columns.At(run.right) >= level)
        ++run.right;
    return run;
}

std::optional<TColumnRun> FindCore(const TProfile& columns, int level, int reach)
{
    const std::optional<int> x = FindFromMiddle(columns, level, reach);
    return x ? std::optional(Widen(columns, {*x, *x + 1}, level)) : std::nullopt;
}

int CountColumns(const TProfile& columns, TColumnRun run, int level)
{
    int count = 0;
    for (int x = run.left; x < run.right; ++x)
        count += columns.At(x) >= level;
    return count;
}

int ThinOrThick(const TPageState& page, int width)
{
    if (width < 2 * page.shortUnit)
        return kBarlineThin;
    return width < 4 * page.shortUnit ? kBarlineThick : kBarlineNone;
}

// A short stroke that widens towards its foot, as a note head with its stem does.
bool IsBroadBlob(const TPageState& page, const TProfile& columns, int height)
{
    const int unit = page.shortUnit;
    const TColumnRun all{columns.origin, columns.End()};
    return columns.max < height / 2 + 4 * unit &&
           CountColumns(columns, all, columns.mean + unit) - CountColumns(columns, all, columns.max - unit / 2) >
               unit / 2;
}

struct TFullStroke {
    TColumnRun core;
    int widthWithShoulders = 0;
};

std::optional<TFullStroke> FindFullStroke(const TPageState& page, const TProfile& columns, int lowThreshold)
{
    const int reach = columns.Size() / 2 - columns.Size() / 4;
    const std::optional<TColumnRun> core = FindCore(columns, columns.max - 2 * page.shortUnit, reach);
    if (!core)
        return std::nullopt;
    const int width = Widen(columns, *core, lowThreshold).Width();
    if (width - core->Width() >= page.shortUnit + page.shortUnit / 2)
        return std::nullopt;
    return TFullStroke{*core, width};
}

} // namespace

TRect TCandidateRun::Window(int margin, int top, int bottom) const
{
    return {std::max(left - margin, previousRight), top, std::min(right + margin, nextLeft), bottom};
}

std::vector<TCandidateRun> FindColumnRuns(const TPageState& page, const TRect& band, int threshold)
{
    const TProfile columns = page.runs.ColumnProjection(band);
    std::vector<TCandidateRun> runs;
    for (int x = band.left; x < band.right; ++x) {
        if (columns.At(x) < threshold)
            continue;
        const TColumnRun run = Widen(columns, {x, x + 1}, threshold);
        if (!runs.empty()) {
            runs.back().nextLeft = run.left;
            runs.back().isLast = false;
        }
        runs.push_back({run, runs.empty() ? 0 : runs.back().right, page.Width(), true});
        x = run.right;
    }
    return runs;
}

std::optional<TStroke> LocateBarStroke(const TPageState& page, const TProfile& columns, int height, int threshold)
{
    const std::optional<TColumnRun> core = FindCore(columns, threshold, columns.Size() / 2);
    if (!core)
        return std::nullopt;
    const int unit = page.shortUnit;
    if (IsBroadBlob(page, columns, height)) {
        const int width = CountColumns(columns, {columns.origin, columns.End()}, columns.mean + unit);
        return TStroke{{core->left, core->left + width}};
    }

    const int edgeLevel = threshold - threshold / 16;
    TStroke stroke{Widen(columns, *core, IsFinelyScanned(page) ? edgeLevel : edgeLevel / 16)};
    stroke.kind = ThinOrThick(page, stroke.Width());
    if (stroke.kind == kBarlineThick) {
        const int fullColumns = CountColumns(columns, stroke, height - 3 * unit);
        if (stroke.Width() - fullColumns > unit || fullColumns <= 2 * unit - unit / 2)
            stroke.kind = kBarlineNone;
    }
    return stroke;
}

TStroke LocateFullBarStroke(const TPageState& page, const TProfile& columns, int lowThreshold)
{
    const std::optional<TFullStroke> full = FindFullStroke(page, columns, lowThreshold);
    if (!full)
        return {};
    const int width = (full->widthWithShoulders + full->core.Width()) / 2;
    return {{full->core.left, full->core.left + width}, ThinOrThick(page, width)};
}

bool IsCleanBarStroke(const TPageState& page, const TProfile& columns, int lowThreshold)
{
    const std::optional<TFullStroke> full = FindFullStroke(page, columns, lowThreshold);
    return full && ThinOrThick(page, full->widthWithShoulders) != kBarlineNone;
}

TStroke LocateColumnStroke(const TPageState& page, const TProfile& columns, int threshold)
{
    const std::optional<TColumnRun> core = FindCore(columns, threshold, columns.Size() / 2);
    if (!core) {
        const int middle = columns.origin + columns.Size() / 2;
        return {{middle, middle}};
    }
    const TColumnRun run = IsFinelyScanned(page) ? *core : Widen(columns, *core, threshold - threshold / 16);
    return {run, ClassifyByWidth(page, run.Width())};
}

int ClassifyByWidth(const TPageState& page, int width)
{
    const int widestThin = std::max(4, 2 * page.shortUnit);
    if (width <= widestThin)
        return kBarlineThin;
    return width <= std::max(3, page.shortUnit) + 2 * widestThin ? kBarlineThick : kBarlineTooWide;
}

} // namespace notavio
