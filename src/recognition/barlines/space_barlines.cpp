// The pieces of barline in the gap between two staves of a system.

#include "recognition/barlines/barline_steps.h"
#include "recognition/barlines/stroke_profiles.h"
#include "recognition/page/wavy_line.h"
#include "recognition/staves/staff_connection.h"

#include <utility>

namespace notavio {
namespace {

// The rows of the gap; on a fine scan without those next to the staves, where stems and ledger notes reach.
TRect GapBand(const TPageState& page, const TStaffLines& upper, const TStaffLines& lower)
{
    const auto [highestBottom, lowestBottom] = std::minmax({upper.First().Bottom(), upper.Last().Bottom()});
    const auto [highestTop, lowestTop] = std::minmax({lower.First().Top(), lower.Last().Top()});
    TRect band = StaffBand(page, lower);
    band.top = highestBottom - page.shortUnit;
    band.bottom = lowestTop + page.shortUnit;

    const int spacing = lower.lineSpacing;
    if (IsFinelyScanned(page) && highestTop - lowestBottom > 2 * spacing && band.Height() > 4 * spacing) {
        band.top += (band.Height() - 4 * spacing) / 4;
        band.bottom -= (band.Height() - 4 * spacing) / 4;
    }
    return band;
}

// The unbroken stretch of columns around x whose ink exceeds the level.
TColumnRun StretchAbove(const TProfile& columns, int x, int level)
{
    TColumnRun run{x + 1, x + 1};
    while (columns.At(run.right) > level)
        ++run.right;
    while (columns.At(run.left - 1) > level)
        --run.left;
    return run;
}

bool IsStrokeLike(const TPageState& page, const TProfile& columns, int gapHeight)
{
    const int leastHeight = IsFinelyScanned(page) ? gapHeight / 8 + gapHeight / 2 : gapHeight / 4;
    const bool isBroad = columns.mean > 2 * columns.min && columns.mean > 3 * columns.max / 4;
    return columns.max >= leastHeight && columns.min <= columns.max / 2 && !isBroad;
}

// Thin or thick for a piece that fills the gap, weak for one that fills most of it, or none.
int TestSpaceBarline(const TPageState& page, const TStaffLines& upper, const TStaffLines& lower,
                     const TCandidateRun& run)
{
    const TRect window = run.Window(lower.lineSpacing / 2, upper.GetLinesAt(run.left).Bottom() + page.shortUnit,
                                    lower.GetLinesAt(run.left).Top() - page.shortUnit);
    const TProfile columns = page.runs.ColumnProjection(window);
    // The connection test takes the other stroke of a double barline for ink that no barline would have beside it.
    const int neighbourDistance = std::min(run.left - run.previousRight, run.nextLeft - run.right);
    const bool isOneOfPair = neighbourDistance < (columns.max == window.Height() ? lower.lineSpacing : 3);
    const int meanSpacing = (upper.lineSpacing + lower.lineSpacing) / 2;
    if (!isOneOfPair && TestStaffConnection(page, lower, window, meanSpacing) != Connection::Connected)
        return kBarlineNone;

    if (!IsStrokeLike(page, columns, window.Height()) || IsWavyLine(page, window))
        return kBarlineNone;
    if (window.Height() - columns.max >= window.Height() / 4)
        return columns.max < 6 * page.shortUnit ? kBarlineNone : kBarlineWeak;

    const int kind = ClassifyByWidth(page, StretchAbove(columns, run.left, columns.max / 2).Width());
    return kind == kBarlineTooWide ? kBarlineNone : kind;
}

std::vector<TBarlineRec> FindPieces(const TPageState& page, const TStaffLines& upper, const TStaffLines& lower)
{
    const int unit = page.shortUnit;
    const TRect band = GapBand(page, upper, lower);
    const int half = band.Height() / 2;
    const int threshold = IsFinelyScanned(page) ? half : (half + page.runs.ColumnProjection(band).mean) / 2;

    std::vector<TBarlineRec> pieces;
    const auto add = [&](const TColumnRun& run, int kind) {
        pieces.push_back({run.left, band.top, run.right, band.bottom, kind});
    };
    bool hasOpening = false;
    for (TCandidateRun run : FindColumnRuns(page, band, threshold)) {
        if (run.right <= lower.left - unit / 2) {
            const bool fillsGap = TestSpaceBarline(page, upper, lower, run) & (kBarlineThin | kBarlineThick);
            add(run, fillsGap ? kBarlineBeforeStaff : kBarlineNone);
        } else if (run.left <= lower.left + unit) {
            if (std::exchange(hasOpening, true))
                continue;
            // The opening stroke may have run together with a bracket or brace.
            if (const int widest = std::max(6, 2 * unit); run.Width() > widest) {
                run.left = lower.left - (widest + 1) / 2;
                run.right = run.left + widest;
            }
            add(run, std::max(TestSpaceBarline(page, upper, lower, run), kBarlineWeak));
        } else if (run.Width() < lower.lineSpacing) {
            if (const int kind = TestSpaceBarline(page, upper, lower, run))
                add(run, kind);
        }
    }
    return pieces;
}

} // namespace

void FindSpaceBarlines(TPageState& page)
{
    for (int index = 1; index < page.StaffCount(); ++index) {
        TStaffLines& upper = page.staves[index - 1];
        TStaffLines& lower = page.staves[index];
        if (!lower.system.above)
            continue;
        // A courtesy signature leaves the right ends open, so then only a piece across the whole gap tells.
        const auto joinsStaves = [&](const TBarlineRec& piece) {
            return piece.left > lower.left + page.shortUnit && (lower.rightEnd.above || piece.kind != kBarlineWeak);
        };
        page.spaceBarlines[index].records = FindPieces(page, upper, lower);
        if (std::ranges::any_of(page.spaceBarlines[index].records, joinsStaves))
            upper.barlines.below = lower.barlines.above = true;
    }
}

} // namespace notavio
