// The piano pedal marks below a staff: the pedal-down sign and the release star.
#include "recognition/marks/shape_symbol.h"
#include "recognition/page/run_length_image.h"

namespace notavio {

int CPedalPed::MatchShape(const TRect& box, const TShapeContext& context) const
{
    constexpr double kWidest = 4.3;
    constexpr double kTallest = 2.6;
    const CRunLengthImage& runs = context.runs;
    const double s = context.s;
    const int w = box.Width();
    const int h = box.Height();
    const int c = (box.left + box.right) / 2;
    // The sign of the printed face is 4.1 spaces wide, the ornate one of older editions 2.5 spaces high.
    if (w < 2.9 * s || w > kWidest * s || h < 1.62 * s || h > kTallest * s)
        return -1;
    const int score = DistanceScore(context.features);
    if (score < 0 || box.bottom < context.TopLine(0, c) || box.bottom < context.TopLine(context.staff, c))
        return -1;

    const TProfile rows = runs.RowProjection(box);
    if (rows.max < 1.6 * s - 3)
        return -1;
    bool lowRow = false;
    for (int index = static_cast<int>(0.75 * h); index < rows.Size(); ++index)
        lowRow = lowRow || rows[index] >= rows.max - 3;
    if (!lowRow)
        return -1;

    // The tallest column is the P's stem, in the left third, or in faces whose P slants, the d's upright in the right
    // third; never the e between them.
    const TProfile columns = runs.ColumnProjection(box);
    int firstTallest = -1;
    for (int x = 0; x < columns.Size() && firstTallest < 0; ++x) {
        if (columns[x] == columns.max)
            firstTallest = x;
    }
    if (firstTallest >= w / 3 && firstTallest < w - w / 3)
        return -1;
    if (columns.min == 0) {
        int limit = static_cast<int>(0.9 * h);
        int gaps = 0;
        int lastTallest = -1;
        bool inGap = false;
        for (int x = 0; x < columns.Size(); ++x) {
            if (columns[x] == columns.max) {
                gaps = 0;
                lastTallest = x;
            }
            if (columns[x] == 0) {
                if (!inGap && ++gaps > 1)
                    return -1;
                inGap = true;
                if (x > lastTallest)
                    limit = static_cast<int>(0.5 * s);
            } else {
                inGap = false;
            }
            if (columns[x] > limit && columns[x] != columns.max)
                return -1;
        }
    }

    // Between the letters the paper reaches down to the foot of the sign.
    for (int row = box.top + h / 3; row < box.bottom; ++row) {
        const TRun run = runs.FindRowRun(box.left, row);
        if (!run.ink && run.end > c)
            return box.bottom - row <= 0.2 * s ? score : -1;
    }
    return score;
}

int CPedalStar::MatchShape(const TRect& box, const TShapeContext& context) const
{
    const CRunLengthImage& runs = context.runs;
    const double s = context.s;
    const int w = box.Width();
    const int h = box.Height();
    if (w < 0.7 * s || h < 0.7 * s)
        return -1;
    const int score = DistanceScore(context.features);
    if (score < 0 || double(context.features.ink) / (double(w) * h) < 0.4 ||
        box.bottom < context.TopLine(0, (box.left + box.right) / 2))
        return -1;
    const TProfile rows = runs.RowProjection(box);
    if (rows.min == 0)
        return -1;
    if (rows.max == w) {
        for (int index = 0; index < rows.Size(); ++index) {
            if (rows[index] == w && std::abs(h - 2 * index) > 0.4 * s)
                return -1;
        }
    }
    const int middle = (box.top + box.bottom) / 2;
    TRun run = runs.FindRowRun(box.left, middle);
    if (!run.ink)
        run = runs.FindRowRun(run.end, middle);
    for (int x = run.start; x < run.end && run.ink; ++x) {
        if (runs.FindColumnRun(x, middle).Length() > 2 * s)
            return -1;
    }
    return score;
}

} // namespace notavio
