// The letters that dynamics marks are made of: p, m and f, tested on the page's runs.
#include "recognition/marks/shape_symbol.h"
#include "recognition/page/run_length_image.h"

#include <cmath>

namespace notavio {
namespace {

bool IsPeak(const TProfile& counts, int x, int threshold, bool onlyLeft)
{
    const int count = counts[x];
    if (count < threshold || count < counts[x - 1] || count < counts[x - 2])
        return false;
    return onlyLeft || (count >= counts[x + 1] && count >= counts[x + 2]);
}

struct THoleProfile {
    int rows = 0;
    double meanWidth = 0;
};

} // namespace

bool CSymbol::IsLetterP(TRect& box, const TShapeContext& context)
{
    const CRunLengthImage& runs = context.runs;
    const double s = context.s;
    int threshold = static_cast<int>(0.8 * s);
    TProfile columns = runs.ColumnProjection(box);
    for (int x = 2; x < columns.Size(); ++x) {
        if (columns[x] == 0) {
            box.right = box.left + x;
            break;
        }
    }
    const int w = box.Width();
    int largest = 0;
    for (int x = 2; x < w; ++x)
        largest = std::max(largest, columns[x]);

    int peaks[2] = {-1, -1};
    int count = 0;
    const auto test = [&](int x, bool onlyLeft) {
        if (count == 0) {
            if (columns[x] == largest && columns[x] >= threshold) {
                peaks[count++] = x;
                threshold = static_cast<int>(0.8 * threshold);
            }
        } else if (IsPeak(columns, x, threshold, onlyLeft) && x - peaks[std::min(count, 2) - 1] > 0.5 * s) {
            if (count < 2)
                peaks[count] = x;
            ++count;
        }
    };
    for (int x = 2; x < w - 2; ++x)
        test(x, false);
    for (int x = std::max(2, w - 2); x < w && count > 0; ++x)
        test(x, true);
    if (count != 2)
        return false;

    // The bowl's right side ends in its upper half and leaves room below it.
    const int middle = (box.top + box.bottom) / 2;
    const int sideColumn = box.left + peaks[1];
    TRun side = runs.FindColumnRun(sideColumn, middle);
    if (!side.ink)
        side = runs.FindColumnRun(sideColumn, side.start - 1);
    if (!side.ink || side.end > middle + box.Height() / 4)
        return false;
    const TRun belowSide = runs.FindColumnRun(sideColumn, side.end);
    if (belowSide.ink || belowSide.end < box.bottom - 0.3 * s)
        return false;

    // The hole between stem and bowl.
    const int holeRow = (box.top + side.end) / 2;
    const int stem = box.left + peaks[0];
    TRun hole = runs.FindRowRun(box.left + (peaks[0] + peaks[1]) / 2, holeRow);
    if (hole.ink) {
        const int centre = (hole.start + hole.end) / 2;
        const bool nearStem = std::abs(stem - centre) < std::abs(sideColumn - centre);
        hole = nearStem ? runs.FindRowRun(hole.end, holeRow) : runs.FindRowRun(hole.start - 1, holeRow);
    }
    if (hole.ink || hole.start <= stem || hole.end > box.right)
        return false;

    const int holeColumn = (hole.start + hole.end) / 2;
    THoleProfile profile;
    TRun previous = hole;
    int enlargements = 0;
    for (int row = side.end - 1; row > box.top; --row) {
        const TRun run = runs.FindRowRun(holeColumn, row);
        if (run.ink) {
            if (profile.rows > 2)
                break;
            profile = {};
            continue;
        }
        if (run.start < box.left)
            return false;
        // Rows as wide as the one below are no enlargement: upright faces have holes of even width.
        const bool enlarges =
            run.start <= previous.start && run.end >= previous.end && run.Length() > previous.Length();
        if (enlarges && ++enlargements > 0.6 * s)
            return false;
        if (profile.rows >= 4 && run.Length() > profile.meanWidth + 3.3)
            return false;
        profile.meanWidth = (profile.meanWidth * profile.rows + run.Length()) / (profile.rows + 1);
        ++profile.rows;
        previous = run;
        if (profile.rows > 0.8 * s)
            break;
    }
    if (profile.meanWidth == 0 || profile.rows < 4)
        return false;

    // The descender runs down the stem, which in an italic face slants from the stem's column to the left edge.
    int misses = 0;
    for (int row = middle; row < box.bottom; ++row) {
        const TRun first = runs.FindRowRun(box.left, row);
        const int start = first.ink ? box.left : first.end;
        if (start > stem && ++misses > 0.2 * s)
            return false;
    }
    return true;
}

bool CSymbol::IsRightLetterP(const TRect& box, const TShapeContext& context)
{
    TRect right{(box.left + box.right) / 2, box.top, box.right, box.bottom};
    return IsLetterP(right, context);
}

bool CSymbol::IsLeftLetterP(const TRect& box, const TShapeContext& context)
{
    const int middle = (box.left + box.right) / 2;
    const int lower = ((box.top + box.bottom) / 2 + box.bottom) / 2;
    const TProfile columns = context.runs.ColumnProjection({middle, box.top, (middle + box.right) / 2, lower});
    // Where the two letters touch, the thinnest column parts them.
    int right = box.right;
    for (int x = 0; x < columns.Size(); ++x) {
        if (columns[x] == columns.min) {
            right = middle + x;
            break;
        }
    }
    TRect left{box.left, box.top, right, box.bottom};
    return IsLetterP(left, context);
}

bool CSymbol::IsLeftLetterM(const TRect& box, const TShapeContext& context)
{
    const CRunLengthImage& runs = context.runs;
    const double s = context.s;
    const int middle = (box.left + box.right) / 2;
    // Two columns more, so that the last legs have their right neighbours.
    const TProfile columns = runs.ColumnProjection({box.left, box.top, middle + 3, box.bottom});
    const int threshold = static_cast<int>(0.8 * s);
    const int half = box.Width() / 2;
    int legs = 0;
    int lastLeg = -1;
    int firstInk = box.top;
    for (int x = 2; x < half; ++x) {
        if ((legs == 1 || legs == 2) && columns[x] == 0)
            return false;
        if (!IsPeak(columns, x, threshold, false) || (lastLeg >= 0 && x - lastLeg < 0.3 * s))
            continue;
        if (++legs > 3)
            return false;
        if (legs == 1) {
            const TRun run = runs.FindColumnRun(box.left + x, box.top);
            firstInk = run.ink ? box.top : run.end;
        } else {
            const int between = box.left + (x + lastLeg) / 2;
            TRun arch = runs.FindColumnRun(between, firstInk);
            if (!arch.ink)
                arch = runs.FindColumnRun(between, arch.end);
            if (!arch.ink || std::abs(std::max(arch.start, firstInk) - firstInk) > 0.3 * s)
                return false;
        }
        lastLeg = x;
    }
    return legs == 3;
}

bool CSymbol::IsRightLetterF(const TRect& box, const TShapeContext& context)
{
    const CRunLengthImage& runs = context.runs;
    const double s = context.s;
    const int middle = (box.left + box.right) / 2;
    const TProfile rows = runs.RowProjection({(middle + box.left) / 2, box.top, box.right, box.bottom});
    if (rows.Size() == 0 || rows.min == 0)
        return false;

    int faults = 0;
    for (int row = box.top; row < box.top + 0.5 * s; ++row) {
        const TRun first = runs.FindRowRun(box.left, row);
        if (!first.ink && first.end > middle)
            continue;
        const TRun ink = first.ink ? first : runs.FindRowRun(first.end, row);
        const TRun after = runs.FindRowRun(ink.end, row);
        const bool fine = ink.ink && ink.Length() < 0.3 * s && !after.ink && after.end > middle &&
                          (first.ink || after.end < box.right - 0.5 * s);
        if (!fine && ++faults > 0.3 * s)
            return false;
    }
    if (rows.min >= 0.3 * s)
        return true;

    // The f's stem, followed down from its top.
    TRun run = runs.FindRowRun(box.right, box.top);
    if (!run.ink)
        run = runs.FindRowRun(run.start - 1, box.top);
    if (!run.ink)
        return false;
    int sum = run.Length();
    int widest = run.Length();
    int traced = 1;
    for (int row = box.top + 1; row < box.bottom; ++row) {
        TRun next = runs.FindRowRun(run.start, row);
        if (!next.ink)
            next = runs.FindRowRun((run.start + run.end) / 2, row);
        if (!next.ink)
            break;
        run = next;
        sum += run.Length();
        widest = std::max(widest, run.Length());
        ++traced;
    }
    return sum / traced >= std::floor(0.3 * s) && widest >= std::floor(0.4 * s);
}

} // namespace notavio
