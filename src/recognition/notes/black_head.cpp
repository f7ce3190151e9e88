#include "recognition/notes/head_shapes.h"
#include "recognition/notes/stave_params.h"
#include "recognition/page/fuzzy_score.h"
#include "recognition/page/run_length_image.h"

namespace notavio {

namespace {

constexpr double kSolidShare = 0.975;
constexpr double kPassScore = 0.85;

constexpr TFuzzyRule kRules[] = {
    {1.15, 0.6, 0.75, 1.3, 1.55},   // Relative width.
    {1.0, -0.2, -0.15, 1.0, 1.0},   // Bulge of the columns.
    {1.0, -0.15, 0.0, 1.0, 1.0},    // Bulge of the rows.
    {0.5, 0.6, 0.8, 1.0, 1.0},      // Ink share of the central columns.
    {1.75, 0.91, 0.96, 1.0, 1.0},   // Ink share of the core.
    {1.0, 0.0, 0.0, 1.5, 1.5},      // Notches.
    {1.15, 0.0, 0.0, 0.425, 0.525}, // Raggedness towards the stem.
};

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

double InkShare(const CRunLengthImage& runs, const TRect& area)
{
    return area.IsEmpty() ? 0 : double(runs.CountInk(area)) / (area.Width() * area.Height());
}

double RelativeWidth(const TRect& head, const TStaveParams& params)
{
    const int shortfall = std::max(0, params.height / 4 - head.Width() - 1);
    return double(head.Width()) / (params.blackWidth.mean + shortfall);
}

double ColumnBulge(const TRect& head, const TProfile& columns)
{
    int balance = 0;
    for (int x = head.left + 1; x < head.right; ++x)
        balance += Sign(columns.At(x) - columns.At(x - 1)) * (x <= head.Center().x ? 1 : -1);
    return double(balance) / head.Width();
}

// A head is tilted, so that its longest row lies off the middle, towards the end of the stem's attachment.
double RowBulge(const TLocNote& note, const CRunLengthImage& runs)
{
    const TProfile rows = runs.RowProjection(note.head.Inflated(0, -(note.head.Height() + 5) / 8));
    const int offset = 3 * (rows.Size() + 2) / 8;
    const int peak = note.isLeft ? rows.Size() - 1 - offset : offset;
    const int middle = rows.Size() / 2;
    int good = 0;
    int bad = 0;
    for (int i = 1; i < rows.Size(); ++i) {
        const int change = Sign(rows[i] - rows[i - 1]) * (i < peak ? 1 : -1);
        good += change > 0;
        bad += change < 0 && (i < std::min(peak, middle) || i > std::max(peak, middle));
    }
    good += std::max(0, 3 - bad);
    return double(good - 2 * bad) / note.head.Height();
}

int CountPaperRuns(const CRunLengthImage& runs, int row, int left, int right)
{
    int count = 0;
    for (int x = std::max(left, 0); x < right;) {
        const TRun run = runs.FindRowRun(x, row);
        count += !run.ink;
        x = run.end > x ? run.end : right;
    }
    return count;
}

// Upright strokes through the head and rows that are cut into pieces, as in a sharp.
int CountNotches(const TRect& head, const CRunLengthImage& runs)
{
    const TRect around = head.Inflated(head.Width() / 8, head.Height() / 2);
    const TProfile columns = runs.ColumnProjection(around);
    const int full = (7 * around.Height() + 4) / 8;
    const int margin = (head.Width() + 2) / 4;
    int notches = 0;
    for (int i = margin + 1; i < columns.Size() - margin - 1; ++i) {
        const bool beginsStroke = columns[i] >= full && columns[i - 1] < full;
        if (beginsStroke &&
            (columns[i - 2] + columns[i - 1]) / 2 + head.Height() / 2 < (columns[i] + columns[i + 1]) / 2)
            notches += 2;
    }
    for (int row = head.top; row < head.bottom; ++row)
        notches += CountPaperRuns(runs, row, head.left, head.right) > 2;
    return notches;
}

double Raggedness(const TLocNote& note, const CRunLengthImage& runs)
{
    const TRect& head = note.head;
    const int quarter = head.Width() / 4;
    const int probe = note.isLeft ? head.right - quarter : head.left + quarter;
    int faults = 0;
    for (int row = head.top; row < head.bottom; ++row) {
        const TRun run = runs.FindRowRun(probe, row);
        faults += !run.ink || (note.isLeft ? run.end < head.right - 1 : run.start > head.left + 2);
    }
    const int slack = (head.Height() + 4) / 8;
    const int first = note.isLeft ? probe : head.left;
    for (int x = first; x < first + quarter; ++x) {
        const TRun run = runs.FindColumnRun(x, note.CenterRow());
        if (run.start > head.top + slack && run.end < head.bottom - slack)
            faults += 2;
    }
    return double(faults) / head.Height();
}

} // namespace

std::optional<double> CheckBlackHead(const TLocNote& note, const TProfile& columns, const TStaveParams& params)
{
    const TRect& head = note.head;
    const CRunLengthImage& runs = params.Runs();
    if (head.Width() < 2 || head.Height() < 2 || params.blackWidth.mean < 2)
        return std::nullopt;
    const double innerShare = InkShare(runs, {head.left + 1, head.top, head.right - 2, head.bottom});
    if (innerShare > kSolidShare)
        return 1.0;
    if (innerShare < 0.5 || head.Width() < 3 * head.Height() / 4 || head.Width() < params.height / 6)
        return std::nullopt;

    const TRect central{head.left + head.Width() / 4, head.top, head.right - head.Width() / 4 + 1, head.bottom};
    const double values[] = {RelativeWidth(head, params),
                             ColumnBulge(head, columns),
                             RowBulge(note, runs),
                             InkShare(runs, central),
                             InkShare(runs, central.Inflated(0, -2 * (head.Height() / 8))),
                             double(CountNotches(head, runs)),
                             Raggedness(note, runs)};
    const double score = FuzzyScore(kRules, values);
    return score > kPassScore ? std::optional(score) : std::nullopt;
}

} // namespace notavio
