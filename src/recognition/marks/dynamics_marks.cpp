// The checks of the dynamics marks: a size window in line spacings, the feature distance, then tests of the letters.
#include "recognition/marks/shape_symbol.h"
#include "recognition/page/run_length_image.h"

#include <algorithm>

namespace notavio {
namespace {

struct TBox {
    int w;
    int h;
    double s;

    TBox(const TRect& box, const TShapeContext& context) : w(box.Width()), h(box.Height()), s(context.s) {}
};

// At least so many line spacings wide and high.
bool IsAtLeast(const TRect& box, const TShapeContext& context, double width, double height)
{
    return box.Width() >= width * context.s && box.Height() >= height * context.s;
}

double Density(const TRect& box, const TShapeContext& context)
{
    return double(context.features.ink) / (double(box.Width()) * box.Height());
}

// The s of an sf: it stands left of the f, as tall as an x-height.
bool HasLetterS(const TRect& box, const TShapeContext& context)
{
    const CRunLengthImage& runs = context.runs;
    const double s = context.s;
    const int m = (box.left + box.right) / 2;
    const int q = (box.left + m) / 2;

    const TProfile leftRows = runs.RowProjection({box.left, box.top, m, box.bottom});
    int sTop = box.top;
    for (; sTop < box.bottom; ++sTop) {
        const TRun first = runs.FindRowRun(box.left, sTop);
        const bool startsLate = !first.ink && first.end > q;
        if (leftRows.At(sTop) > 0.2 * s && !startsLate)
            break;
    }
    int sBottom = box.bottom;
    int furthest = -1;
    int furthestRow = -1;
    bool found = false;
    for (int row = sTop + static_cast<int>(0.5 * s); row < box.bottom; ++row) {
        const TRun first = runs.FindRowRun(box.left, row);
        if (!first.ink && first.end > q) {
            sBottom = row;
            found = true;
            break;
        }
        if (!first.ink && first.end > furthest) {
            furthest = first.end;
            furthestRow = row;
        }
        if (box.bottom - row < 0.2 * s) {
            sBottom = furthestRow >= 0 ? furthestRow : box.top;
            found = true;
            break;
        }
    }
    (void)found;
    if (sBottom <= sTop)
        return false;

    const int bandLeft = static_cast<int>(m - 0.3 * s);
    const TProfile band = runs.ColumnProjection({bandLeft, sTop, m + 1, sBottom});
    int split = m;
    for (int x = band.Size() - 1; x >= 0; --x) {
        if (band[x] == band.min) {
            split = band.origin + x;
            while (x > 0 && band[x - 1] == band.min)
                split = band.origin + --x;
            break;
        }
    }
    int sRight = split;
    const TProfile between = runs.ColumnProjection({(box.left + split) / 2, sTop, split, sBottom});
    for (int x = 0; x < between.Size(); ++x) {
        if (between[x] >= sBottom - sTop)
            return false;
        if (between[x] == 0) {
            sRight = between.origin + x;
            break;
        }
    }
    int sLeft = box.left;
    while (sRight - sLeft <= 2 * s) {
        const TRun run = runs.FindColumnRun(sLeft - 1, sTop);
        if (!run.ink && run.start <= sTop && run.end >= sBottom)
            break;
        --sLeft;
    }

    // The s's middle stroke is narrower than its lower bend; in heavy faces it may be wider than the upper one.
    constexpr double kMiddleToTopBend = 1.5;
    int widestTop = 0;
    int widestMiddle = 0;
    int widestBottom = 0;
    int start = sLeft;
    for (int row = sTop; row < sBottom; ++row) {
        TRun run = runs.FindRowRun(start, row);
        const bool afterPaper = !run.ink;
        if (afterPaper)
            run = runs.FindRowRun(run.end, row);
        if (afterPaper && run.end > sRight + 0.2 * s)
            break;
        if (row - sTop < 0.3 * s) {
            widestTop = std::max(widestTop, run.Length());
        } else if (sBottom - row < 0.3 * s) {
            widestBottom = std::max(widestBottom, run.Length());
        } else {
            widestMiddle = std::max(widestMiddle, run.Length());
            if (widestMiddle >= kMiddleToTopBend * widestTop)
                return false;
        }
        start = run.start;
    }
    const int sWidth = sRight - sLeft;
    const int sHeight = sBottom - sTop;
    // Narrow faces have an s of 0.75 spaces, and a middle stroke as heavy as the lower bend.
    constexpr double kNarrowest = 0.75;
    constexpr double kMiddleToBottomBend = 1.2;
    return widestMiddle < kMiddleToBottomBend * widestBottom && sWidth >= kNarrowest * s && sWidth <= 1.4 * s &&
           sHeight >= 0.8 * s && sHeight <= 1.5 * s;
}

} // namespace

int CDynamicMF::MatchShape(const TRect& box, const TShapeContext& context) const
{
    if (!IsAtLeast(box, context, 2, 2))
        return -1;
    const int score = DistanceScore(context.features);
    return score >= 0 && IsLeftLetterM(box, context) && IsRightLetterF(box, context) ? score : -1;
}

int CDynamicF::MatchShape(const TRect& box, const TShapeContext& context) const
{
    const TBox b(box, context);
    if (b.w < b.s || b.h < 2 * b.s || b.h > 4 * b.s || b.w >= 1.5 * b.h)
        return -1;
    const int score = DistanceScore(context.features);
    if (score < 0)
        return -1;
    const TProfile columns = context.runs.ColumnProjection(box);
    const TProfile rows = context.runs.RowProjection(box);
    if (columns.max == b.h || rows.min == 0 || rows.max < 0.5 * b.s)
        return -1;
    const auto thin = std::ranges::count_if(rows.counts, [&](int count) { return count < 0.2 * b.s; });
    return thin <= b.s ? score : -1;
}

int CDynamicFF::MatchShape(const TRect& box, const TShapeContext& context) const
{
    const TBox b(box, context);
    if (b.w < 2 * b.s || b.h < 2.1 * b.s || b.w > 1.5 * b.h)
        return -1;
    const TProfile rows = context.runs.RowProjection(box);
    const TProfile columns = context.runs.ColumnProjection(box);
    if (rows.min == 0 || columns.min == 0 || columns.max >= b.h - 2 || Density(box, context) < 0.2)
        return -1;
    return DistanceScore(context.features);
}

int CDynamicSF::MatchShape(const TRect& box, const TShapeContext& context) const
{
    if (!IsAtLeast(box, context, 2, 2))
        return -1;
    const int score = DistanceScore(context.features);
    return score >= 0 && HasLetterS(box, context) && IsRightLetterF(box, context) ? score : -1;
}

int CDynamicSFZ::MatchShape(const TRect& box, const TShapeContext& context) const
{
    if (!IsAtLeast(box, context, 2.8, 2.8))
        return -1;
    return DistanceScore(context.features);
}

int CDynamicPP::MatchShape(const TRect& box, const TShapeContext& context) const
{
    if (!IsAtLeast(box, context, 2.4, 1.4))
        return -1;
    const int score = DistanceScore(context.features);
    return score >= 0 && IsRightLetterP(box, context) && IsLeftLetterP(box, context) ? score : -1;
}

int CDynamicP::MatchShape(const TRect& box, const TShapeContext& context) const
{
    const TBox b(box, context);
    if (b.w < b.s || b.h < 1.4 * b.s || b.w >= 2.8 * b.s || context.features.moments[5] == 0)
        return -1;
    const int score = DistanceScore(context.features);
    TRect letter = box;
    return score >= 0 && IsLetterP(letter, context) ? score : -1;
}

int CDynamicMP::MatchShape(const TRect& box, const TShapeContext& context) const
{
    const TBox b(box, context);
    if (b.w < 2.6 * b.s || b.w > 3.8 * b.s || b.h < 1.5 * b.s)
        return -1;
    const int score = DistanceScore(context.features);
    return score >= 0 && IsLeftLetterM(box, context) && IsRightLetterP(box, context) ? score : -1;
}

// The p stands right of the f, from the f's crossbar down.
int CDynamicFP::MatchShape(const TRect& box, const TShapeContext& context) const
{
    if (!IsAtLeast(box, context, 2, 2))
        return -1;
    const int score = DistanceScore(context.features);
    if (score < 0)
        return -1;
    const CRunLengthImage& runs = context.runs;
    const int m = (box.left + box.right) / 2;
    const TRun gap = runs.FindRowRun(m, box.bottom - 1);
    const int pLeft = !gap.ink && gap.end < box.right ? gap.end : m;
    int pTop = box.top;
    for (int row = box.top; row < box.bottom; ++row) {
        const TRun beside = runs.FindColumnRun(box.right, row);
        const TRun across = runs.FindRowRun(box.right, row);
        if (beside.ink || box.right - across.start < 0.1 * context.s) {
            pTop = row;
            break;
        }
    }
    int pBottom = box.bottom;
    while (pBottom - 1 > pTop && runs.CountRowInk(pBottom - 1, pLeft, box.right) == 0)
        --pBottom;
    TRect letter{pLeft, pTop, box.right, pBottom};
    if (!IsLetterP(letter, context))
        return -1;
    const TProfile columns = runs.ColumnProjection({box.left, box.top, pLeft, box.bottom});
    for (int x = 1; x < columns.Size(); ++x) {
        if (columns[x] - columns[x - 1] > context.s)
            return -1;
    }
    return score;
}

} // namespace notavio

namespace notavio {
namespace {

// Three or four p, or three or four f, in a row: they are told apart by their breadth against their height.
struct TRepeatWindow {
    double minHeight;
    double minBreadth; // Width over height.
    double maxBreadth;
};

bool InRepeatWindow(const TRect& box, const TShapeContext& context, const TRepeatWindow& window)
{
    const double breadth = double(box.Width()) / box.Height();
    return box.Height() >= window.minHeight * context.s && breadth > window.minBreadth && breadth <= window.maxBreadth;
}

int MatchRepeatedF(const TRect& box, const TShapeContext& context, int score)
{
    const TProfile rows = context.runs.RowProjection(box);
    const TProfile columns = context.runs.ColumnProjection(box);
    if (rows.min == 0 || columns.min == 0 || columns.max >= box.Height() - 2 ||
        double(context.features.ink) / (double(box.Width()) * box.Height()) < 0.2)
        return -1;
    return score;
}

} // namespace

bool CSymbol::EndsInLetterP(int letters, const TRect& box, const TShapeContext& context)
{
    TRect last{box.right - box.Width() / letters - 2, box.top, box.right, box.bottom};
    return IsLetterP(last, context);
}

int CDynamicPPP::MatchShape(const TRect& box, const TShapeContext& context) const
{
    if (!InRepeatWindow(box, context, {1.4, 2.4, 3.2}))
        return -1;
    const int score = DistanceScore(context.features);
    return score >= 0 && EndsInLetterP(3, box, context) ? score : -1;
}

int CDynamicPPPP::MatchShape(const TRect& box, const TShapeContext& context) const
{
    if (!InRepeatWindow(box, context, {1.4, 3.1, 4.5}))
        return -1;
    const int score = DistanceScore(context.features);
    return score >= 0 && EndsInLetterP(4, box, context) ? score : -1;
}

int CDynamicFFF::MatchShape(const TRect& box, const TShapeContext& context) const
{
    if (!InRepeatWindow(box, context, {2.1, 1.5, 2.3}))
        return -1;
    return MatchRepeatedF(box, context, DistanceScore(context.features));
}

int CDynamicFFFF::MatchShape(const TRect& box, const TShapeContext& context) const
{
    if (!InRepeatWindow(box, context, {2.1, 2.0, 3.2}))
        return -1;
    return MatchRepeatedF(box, context, DistanceScore(context.features));
}

} // namespace notavio
