// The quarter rest: a zigzag stroke with a hook at its foot.
#include "recognition/marks/rest_recognizer.h"
#include "recognition/page/run_length_image.h"

#include <cmath>

namespace notavio {
namespace {

constexpr double kAcceptScore = 0.835;
constexpr double kRetryScore = 0.7;
constexpr double kMaxEmptyRowShare = 0.05;

struct TZigzag {
    double lowerPosition = 0;
    double lowerWidth = 0;
    double waistPosition = 0;
    double waistWidth = 0;
    double upperPosition = 0;
    double upperWidth = 0;
};

// The first ink run of a row from a column on, or a paper run when there is none before the limit.
TRun FirstInkFrom(const CRunLengthImage& runs, int x, int row, int limit)
{
    TRun run = runs.FindRowRun(x, row);
    if (!run.ink && run.end < limit)
        run = runs.FindRowRun(run.end, row);
    return run;
}

// Scanned from the bottom up: the first row with the largest count among those that pass.
template <class TPasses>
int WidestRow(const TProfile& rows, int from, int to, TPasses passes)
{
    int best = -1;
    for (int row = to - 1; row >= from; --row) {
        if (passes(row) && (best < 0 || rows.At(row) > rows.At(best)))
            best = row;
    }
    return best;
}

TZigzag MeasureZigzag(const CRunLengthImage& runs, const TRect& r, double s)
{
    TZigzag zigzag;
    const TProfile rows = runs.RowProjection(r);
    const int centre = (r.left + r.right) / 2;
    const int lowerFrom = r.top + static_cast<int>(1.5 * s);
    const int lower = WidestRow(rows, lowerFrom, r.bottom, [&](int row) {
        const TRun run = runs.FindRowRun(centre, row);
        return run.end - centre < 1.3 * s;
    });
    if (lower < 0)
        return zigzag;
    zigzag.lowerPosition = (r.bottom - lower) / (2 * s);
    zigzag.lowerWidth = rows.At(lower) / s;

    const int waistFrom = std::max(r.top, lower - static_cast<int>(s));
    int waist = waistFrom;
    for (int row = waistFrom; row < lower; ++row) {
        if (rows.At(row) < rows.At(waist))
            waist = row;
    }
    zigzag.waistPosition = (waist - waistFrom) / (2 * s);
    zigzag.waistWidth = rows.At(waist) / s;

    const int upperFrom = static_cast<int>(r.top + 0.3 * s);
    const int upper = WidestRow(rows, upperFrom, waist, [&](int row) {
        const TRun run = FirstInkFrom(runs, r.left, row, r.right);
        return run.ink && run.Length() < 1.3 * s;
    });
    if (upper >= 0) {
        zigzag.upperPosition = (waist - upper) / (2 * s);
        zigzag.upperWidth = rows.At(upper) / s;
    }
    return zigzag;
}

} // namespace

// Follows the stroke downwards and gives its longest stretch with a steady left side, in S.
double CRestRecognizer::LongestStraightRun(const TRect& r) const
{
    const double s = Spacing();
    const double tolerance = std::max(1.0, 0.05 * s);
    const int lowerHalf = r.top + r.Height() / 2;
    int longest = 0;
    TRun previous{};
    int stretchStart = 0;
    int stretchEnd = 0;
    int stretchTop = -1;
    bool counts = false;
    const auto close = [&](int lastRow) {
        if (stretchTop >= 0 && counts && lastRow >= lowerHalf)
            longest = std::max(longest, lastRow - stretchTop + 1);
    };
    for (int row = r.top; row < r.bottom; ++row) {
        TRun run = row == r.top ? FirstInkFrom(m_runs, r.left, row, r.right)
                                : m_runs.FindRowRun((previous.start + previous.end) / 2, row);
        if (!run.ink)
            run = FirstInkFrom(m_runs, r.left, row, r.right);
        if (!run.ink || run.start < r.left || run.end > r.right)
            continue;
        if (stretchTop < 0 ||
            (std::abs(run.start - stretchStart) > tolerance && std::abs(run.end - stretchEnd) > tolerance)) {
            close(row - 1);
            stretchTop = row;
            stretchStart = run.start;
            stretchEnd = run.end;
            counts = run.Length() <= 0.3 * s;
        }
        previous = run;
    }
    if (stretchTop >= 0 && counts)
        longest = std::max(longest, r.bottom - stretchTop);
    return longest / s;
}

void CRestRecognizer::WidenAlongStroke(TRect& r) const
{
    const double s = Spacing();
    const TRect box = r;
    TRun previous = FirstInkFrom(m_runs, box.left, box.bottom - 1, box.right);
    if (!previous.ink)
        return;
    for (int row = box.bottom - 2; row > box.bottom - box.Height(); --row) {
        const int middle = (std::max(previous.start, box.left) + std::min(previous.end, box.right)) / 2;
        const TRun run = m_runs.FindRowRun(middle, row);
        if (!run.ink)
            break;
        const TRun above = m_runs.FindRowRun((run.start + run.end) / 2, row - 1);
        if (run.Length() < 2 * s && previous.Length() < 2 * s && above.ink && above.Length() < 2 * s) {
            r.left = std::min(r.left, run.start);
            r.right = std::max(r.right, run.end);
        }
        previous = run;
    }
}

double CRestRecognizer::ScoreQuarter(const TRect& r) const
{
    static constexpr TRestTerm kTerms[] = {
        {0.79, 1.432, 1.16},   {0.526, 1.006, 0.91},  {0.923, 1.01, 0.999},  {0.69, 1.01, 0.98},
        {0.133, 0.843, 0.429}, {0.699, 1.725, 1.274}, {0.022, 0.615, 0.374}, {0.601, 1.288, 1.001},
        {-0.01, 0.43, 0.24},   {-0.01, 0.724, 0.271}, {0.01, 0.524, 0.313},  {0.305, 1.14, 0.725},
    };
    const double s = Spacing();
    if (r.IsEmpty())
        return 0;
    const TProfile columns = Columns(r);
    int lastTallest = 0;
    for (int x = 0; x < columns.Size(); ++x) {
        if (columns[x] == columns.max)
            lastTallest = x;
    }
    const TZigzag zigzag = MeasureZigzag(m_runs, r, s);
    const double values[] = {r.Height() / (2.55 * s), WidthCloseness(r),    NonLineRowShare(r),
                             NonFullColumnShare(r),   lastTallest / s,      columns.max / (2 * s),
                             zigzag.lowerPosition,    zigzag.lowerWidth,    zigzag.waistPosition,
                             zigzag.waistWidth,       zigzag.upperPosition, zigzag.upperWidth};
    double sum = 1 - std::abs(LongestStraightRun(r) - 0.2);
    for (size_t k = 0; k < std::size(kTerms); ++k)
        sum += kTerms[k].Grade(values[k]);
    return sum / (std::size(kTerms) + 1);
}

bool CRestRecognizer::IsQuarterRest(TRect& r, int& value)
{
    const TRect offered = r;
    const auto crossed = [&](int row) {
        const TRun run = m_runs.FindRowRun(r.left, row);
        return run.ink && run.start <= r.left && run.end >= r.right;
    };
    while (r.top < r.bottom && (crossed(r.top) || crossed(r.top + 1) || crossed(r.top + 2)))
        ++r.top;
    if (r.IsEmpty() || HasColumnJumps(r))
        return false;
    const TProfile rows = Rows(r);
    if (std::ranges::count(rows.counts, 0) > kMaxEmptyRowShare * rows.Size())
        return false;
    while (r.bottom > r.top && 2 * m_runs.CountRowInk(r.bottom - 1, r.left, r.right) >= r.Width())
        --r.bottom;
    if (r.IsEmpty())
        return false;
    WidenAlongStroke(r);

    double score = ScoreQuarter(r);
    if (score >= kRetryScore && score <= kAcceptScore)
        score = ScoreQuarter(offered);
    value = static_cast<int>(100 * score);
    if (score <= kAcceptScore)
        return false;
    if (r.top < Line(4, r) && r.bottom > Line(0, r))
        return true;
    const int margin = static_cast<int>(0.1 * Spacing());
    const TProfile inner = Rows({r.left, r.top + margin, r.right, r.bottom - margin});
    return std::ranges::count(inner.counts, 0) == 0;
}

} // namespace notavio
