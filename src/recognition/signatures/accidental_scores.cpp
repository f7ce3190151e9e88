// Each feature of a sign earns points; a sign needs a number of them to be taken at all.
#include "recognition/signatures/accidental_scores.h"

#include "recognition/page/profile_peaks.h"
#include "recognition/page/run_length_image.h"

namespace notavio {
namespace {

struct TPointScale {
    int needed = 0;
    int range = 0;

    int ToScore(int points) const { return points < needed ? 0 : (points - needed + 1) * 1000 / range; }
};

constexpr TPointScale kNaturalScale{29, 24};
constexpr TPointScale kSharpScale{34, 27};
constexpr TPointScale kFlatScale{19, 9};

constexpr int Points(bool earned, int points)
{
    return earned ? points : 0;
}

TRect WithRows(const TRect& box, int top, int bottom)
{
    return {box.left, top, box.right, bottom};
}

bool IsFeatureless(const TProfile& columns)
{
    return columns.min >= columns.mean - 1 || columns.max <= columns.mean + 1;
}

int CountBelow(const TProfile& profile, int limit)
{
    return static_cast<int>(std::ranges::count_if(profile.counts, [&](int count) { return count < limit; }));
}

// An upright stroke: its tallest column, and the columns on either side at which it has ended.
struct TUpright {
    int peak = 0;
    int height = 0;
    int before = 0;
    int after = 0;
};

TUpright MeasureUpright(const TProfile& columns, int from, int end, int minCount)
{
    const int peak = ArgMaxOfRange(columns, from, end - 1);
    TUpright upright{peak, columns[peak], peak, peak};
    while (upright.before > from && columns[upright.before] >= minCount)
        --upright.before;
    while (upright.after < end && columns[upright.after] >= minCount)
        ++upright.after;
    return upright;
}

struct TUprightPair {
    TUpright left;
    TUpright right;
};

// What sharps and naturals share: two uprights, one in each half of the box, and two crossbars.
class CLadderShape {
public:
    CLadderShape(const CRunLengthImage& runs, const TRect& box, int row, int staffHeight)
        : m_runs(runs), m_box(box), m_row(row), m_staffHeight(staffHeight), m_half(box.Width() / 2)
    {
    }

    // False when a part of the box shows no strokes.
    bool MeasureUprights()
    {
        const int third = m_box.Height() / 3;
        const TProfile above = Columns(m_box.top, m_row);
        const TProfile below = Columns(m_row, m_box.bottom);
        if (IsFeatureless(above) || IsFeatureless(below) || IsFeatureless(Columns(m_box.top, m_box.top + third)) ||
            IsFeatureless(Columns(m_box.bottom - third, m_box.bottom)))
            return false;
        const int tall = (above.max + above.mean) / 2;
        m_upper = {MeasureUpright(above, 0, m_half, tall + 1), MeasureRightUpright(above, tall)};
        m_lower = {MeasureUpright(below, 0, m_half, below.mean), MeasureRightUpright(below, below.mean)};
        return true;
    }

    // The left upright is the longer one above, the right one below, and both stand at the edges of the box.
    int NaturalPoints() const
    {
        int points = Points(m_upper.left.height > m_upper.right.height, 5) +
                     Points(m_lower.left.height < m_lower.right.height, 5);
        for (const TUprightPair& pair : {m_upper, m_lower})
            points += Points(pair.left.peak <= m_half - m_half / 4, 2) +
                      Points(pair.right.peak >= m_half + m_half / 4, 2) + Points(pair.left.before == 0, 2) +
                      Points(pair.right.after >= 2 * m_half - 1, 2);
        return points + SharedPoints();
    }

    // The uprights are much alike, and the crossbars stick out on both sides.
    int SharpPoints() const
    {
        const int inset = m_half / 4;
        int points =
            Points(m_upper.left.height <= m_upper.right.height + 2 && 2 * m_upper.left.height >= m_upper.right.height,
                   5) +
            Points(m_lower.left.height >= m_lower.right.height && m_lower.left.height <= 2 * m_lower.right.height, 5) +
            Points(m_upper.left.peak >= inset && m_upper.left.peak <= m_half - inset + 1, 2) +
            Points(m_lower.left.peak >= inset && m_lower.left.peak <= m_half - inset, 2);
        for (const TUprightPair& pair : {m_upper, m_lower})
            points += Points(pair.right.peak >= m_half + inset && pair.right.peak <= 2 * m_half - inset, 2) +
                      Points(pair.left.before >= m_half / 8, 2) +
                      Points(pair.right.after <= 2 * m_half - m_half / 8, 2);
        return points + SharedPoints() + UnbrokenUprightPoints();
    }

private:
    TProfile Columns(int top, int bottom) const { return m_runs.ColumnProjection(WithRows(m_box, top, bottom)); }

    // Of equally tall columns the outermost counts.
    TUpright MeasureRightUpright(const TProfile& columns, int minCount) const
    {
        TUpright upright = MeasureUpright(columns, m_half, 2 * m_half, minCount);
        if (upright.peak > m_half)
            upright.peak = FindLastPeak(columns, 2 * m_half - 1, upright.height, 0);
        return upright;
    }

    int ThinnessPoints(const TUpright& upright, int minWidth) const
    {
        const int width = upright.after - upright.before;
        return width < minWidth ? 0 : Points(width <= m_half / 4 + 4, 1) + Points(width <= m_half / 8 + 4, 1);
    }

    int SharedPoints() const
    {
        const int reach = SharpReach(m_staffHeight);
        const TProfile between =
            m_runs.ColumnProjection({m_box.left + std::max(m_upper.left.peak, m_lower.left.peak), m_row - reach / 4,
                                     m_box.left + std::min(m_upper.right.peak, m_lower.right.peak), m_row + reach / 4});
        const TProfile rows = m_runs.RowProjection(m_box);
        const auto hasCrossbar = [&](int index) { return rows[ArgMaxOfRange(rows, index - 1, index + 1)] > rows.mean; };

        return ThinnessPoints(m_upper.left, 1) + ThinnessPoints(m_upper.right, 1) + ThinnessPoints(m_lower.left, 0) +
               ThinnessPoints(m_lower.right, 1) + Points(between.max > between.max / 8 + between.min, 2) +
               Points(CountBelow(between, between.mean) >= between.Size() / 2, 2) +
               Points(hasCrossbar(reach - m_staffHeight / 8), 2) + Points(hasCrossbar(reach + m_staffHeight / 8), 2);
    }

    // Each test counts only when those before it hold.
    int UnbrokenUprightPoints() const
    {
        constexpr int kBridgeStep = 4;
        const int height = m_staffHeight;
        const TProfile lengths =
            BridgedColumnRunLengths(m_runs, m_box.left, m_box.right, m_row, kBridgeStep, height / 8);
        const int first = FindFirstPeak(lengths, lengths.max, lengths.max / 4);
        const int last = FindLastPeak(lengths, lengths.Size() - 1, lengths.max, lengths.max / 4);
        int points = 0;
        for (const bool holds : {lengths.max >= height / 4, lengths.max <= height / 2 + height / 4 + height / 8,
                                 first != last, first <= m_half, last >= m_half}) {
            if (!holds)
                return points;
            ++points;
        }
        return points + Points(MinOfRange(lengths, first, last) < 3 * lengths.max / 4, 3);
    }

    const CRunLengthImage& m_runs;
    const TRect m_box;
    const int m_row;
    const int m_staffHeight;
    const int m_half;
    TUprightPair m_upper;
    TUprightPair m_lower;
};

int CountRunAround(const TProfile& columns, int peak, int minOnLeft, int minOnRight)
{
    int first = peak;
    int end = peak;
    while (first >= 0 && columns[first] >= minOnLeft)
        --first;
    while (end < columns.Size() && columns[end] >= minOnRight)
        ++end;
    return end - first;
}

// The stem of a flat stands at the left, and is about as thick beside the bowl as over the whole box.
int FlatStemPoints(const CRunLengthImage& runs, const TRect& box, int row, int staffHeight)
{
    const int width = box.Width();
    const TRect band{box.left, row - staffHeight / 4, box.right - width / 4, row + staffHeight / 8};
    const TProfile beside = runs.ColumnProjection(band);
    const int peak = FindFirstPeak(beside, beside.max, 3);
    const int limit = band.Width() - staffHeight / 16 - staffHeight / 8;

    int points = 0;
    std::optional<int> widthBesideBowl;
    if (peak < limit || (limit <= 4 && peak < 5) || peak < band.Width() / 4) {
        points = 2;
        if (beside[peak] > beside.mean + 1 && beside[peak] > band.Height() / 3) {
            const int tall = (beside.max + beside.mean) / 2;
            widthBesideBowl = CountRunAround(beside, peak, tall, tall + 1);
            points += Points(beside[peak] >= staffHeight / 16, 2) +
                      Points(*widthBesideBowl >= band.Width() / 8 && *widthBesideBowl <= band.Width() / 2, 2);
        }
    }

    const TProfile whole = runs.ColumnProjection(box);
    const int stem = FindFirstPeak(whole, whole.max, 1);
    const int stemWidth = CountRunAround(whole, stem, whole.mean + 1, whole.mean + 1);
    return points + Points(stem <= width / 4, 3) +
           Points(stemWidth >= width / 8 && stemWidth <= width / 8 + width / 4, 2) +
           Points(widthBesideBowl && stemWidth <= 2 * *widthBesideBowl && stemWidth > *widthBesideBowl / 2, 2);
}

// The bowl tapers to the right, and above it there is only the stem.
int FlatBowlPoints(const CRunLengthImage& runs, const TRect& box, int row, int staffHeight)
{
    const int width = box.Width();
    const TProfile whole = runs.ColumnProjection(box);
    bool tapers = true;
    for (int step = 0, index = width / 8 + width / 2; step < width / 2 - width / 8 - 1; ++step, ++index)
        tapers = tapers && whole[index + 1] <= whole[index];

    const TProfile rightHalf = runs.ColumnProjection({box.Center().x, box.top, box.right, box.bottom});
    int points = Points(tapers, 2) + Points((rightHalf.max + rightHalf.mean) / 4 >= box.Height() / 2, 1);

    const TProfile upper = runs.RowProjection(WithRows(box, box.top, row));
    const TProfile lower = runs.RowProjection(WithRows(box, row, box.bottom));
    for (const TProfile* rows : {&upper, &lower}) {
        const int narrowRows = CountBelow(*rows, width / 2);
        points += Points(narrowRows >= rows->Size() / 4 && narrowRows <= rows->Size() - rows->Size() / 4, 1);
    }
    const TProfile above = runs.RowProjection(WithRows(box, box.top - staffHeight / 4, box.top));
    return points + Points(CountBelow(above, width / 2) >= above.Size() / 2, 1) +
           Points((upper.mean + lower.mean) / 2 > above.mean, 2);
}

// One long stroke passes the row, and a short one closes the bowl.
int FlatStrokePoints(const CRunLengthImage& runs, const TRect& box, int row, int staffHeight)
{
    constexpr int kBridgeStep = 3;
    const int longest = BridgedColumnRunLengths(runs, box.left, box.right, row, kBridgeStep, staffHeight / 8).max;
    if (longest < staffHeight / 4)
        return 0;
    if (longest > staffHeight / 2 + staffHeight / 4)
        return 1;
    const int width = box.Width();
    const TProfile lengths = ColumnRunLengths(runs, box.left, box.right, row);
    const auto longestFrom = [&](int index) { return lengths[ArgMaxOfRange(lengths, index, width - 1)]; };
    if (longestFrom(width / 2) >= 3 * lengths.max / 4)
        return 2;
    return 3 + Points(longestFrom(width / 2 + width / 4) > 2 * lengths.min + 1, 3);
}

} // namespace

int ScoreSharp(const CRunLengthImage& runs, const TRect& box, int row, int staffHeight)
{
    CLadderShape shape(runs, box, row, staffHeight);
    if (!shape.MeasureUprights() || CountEmptyRows(runs.RowProjection(box.Inflated(0, -box.Height() / 4))) > 0)
        return 0;
    return kSharpScale.ToScore(shape.SharpPoints());
}

int ScoreNatural(const CRunLengthImage& runs, const TRect& box, int row, int staffHeight)
{
    CLadderShape shape(runs, box, row, staffHeight);
    return shape.MeasureUprights() ? kNaturalScale.ToScore(shape.NaturalPoints()) : 0;
}

int ScoreFlat(const CRunLengthImage& runs, const TRect& box, int row, int staffHeight)
{
    for (const TRect& band : {WithRows(box, box.top, row), WithRows(box, row, box.bottom)}) {
        const TProfile columns = runs.ColumnProjection(band);
        if (columns.mean == columns.max || columns.mean == columns.min)
            return 0;
    }
    return kFlatScale.ToScore(FlatStemPoints(runs, box, row, staffHeight) +
                              FlatBowlPoints(runs, box, row, staffHeight) +
                              FlatStrokePoints(runs, box, row, staffHeight));
}

} // namespace notavio
