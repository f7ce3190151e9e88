#include "recognition/notes/head_shapes.h"
#include "recognition/notes/stave_params.h"
#include "recognition/page/fuzzy_score.h"
#include "recognition/page/run_length_image.h"

#include <vector>

namespace notavio {

namespace {

constexpr double kOutlinePassScore = 0.75;
constexpr double kPassScore = 0.9;
constexpr double kMaxClosedShareOnLine = 0.95;
constexpr double kLeavingPenalty = 1.5;
constexpr int kSlack = 2;

constexpr TFuzzyRule kRules[] = {
    {1.0, 0.66, 0.75, 1.25, 1.5}, // Relative width.
    {1.0, 0.2, 0.25, 0.75, 0.9},  // Ink share.
    {1.0, 0.44, 0.66, 1.0, 1.0},  // Balance of the halves.
    {1.0, 0.0, 0.0, 0.25, 0.33},  // Broken outline.
    {1.0, 0.33, 0.5, 0.95, 1.0},  // Closed share of the hole.
    {1.0, 0.1, 0.25, 1.0, 1.0},   // Rise of the hole's upper outline.
    {1.0, 0.1, 0.25, 1.0, 1.0},   // Rise of its lower outline.
};

double MeanInk(const TProfile& columns, int left, int right)
{
    int sum = 0;
    for (int x = left; x < right; ++x)
        sum += columns.At(x);
    return double(sum) / std::max(1, right - left);
}

double InkShare(const TLocNote& note, const TProfile& columns, const TStaveParams& params)
{
    const int cut = note.head.Width() / 8;
    const int line = IsLinePosition(note.position) ? (params.LineInk() + 3) / 10 : 0;
    return (MeanInk(columns, note.head.left + cut, note.head.right - cut) - line) / note.head.Height();
}

double Balance(const TRect& head, const TProfile& columns)
{
    const double left = MeanInk(columns, head.left, head.Center().x);
    const double right = MeanInk(columns, head.Center().x, head.right);
    return left + right > 0 ? std::min(left, right) / std::max(left, right) : 0;
}

double BrokenOutline(const TLocNote& note, const CRunLengthImage& runs)
{
    const TRect& head = note.head;
    const int fifth = (head.Width() + 3) / 5;
    // Distances count from the stem outwards.
    const auto column = [&](int distance) { return note.isLeft ? head.right - 1 - distance : head.left + distance; };
    const auto nearEnd = [&](const TRun& run) { return note.isLeft ? head.right - run.end : run.start - head.left; };
    const auto farEnd = [&](const TRun& run) { return nearEnd(run) + run.Length(); };

    int faults = 0;
    for (int row = head.top; row < head.bottom; ++row) {
        const TRun run = runs.FindRowRun(column(fifth), row);
        if (run.ink) {
            faults += !note.isLeft && row > note.CenterRow() && nearEnd(run) > kSlack;
            continue;
        }
        faults += farEnd(run) > head.Width() + kSlack;
        faults += nearEnd(run) < -kSlack && farEnd(run) > head.Width() / 2;
        const int farFifth = head.Width() - fifth;
        faults += farEnd(run) < farFifth && farEnd(runs.FindRowRun(column(farEnd(run)), row)) < farFifth;
    }
    return double(faults) / head.Height();
}

// The paper inside a head in one column; both rows are paper.
struct THoleColumn {
    int x = 0;
    int top = 0;
    int bottom = 0;
    bool onSecondTry = false;
};

// From the lower left corner to the right (step 1), or from the upper right corner to the left (step -1). The hole
// must begin before the middle of the head.
std::vector<THoleColumn> TraceHole(const TRect& head, int step, const CRunLengthImage& runs)
{
    std::vector<THoleColumn> columns;
    int row = step > 0 ? head.bottom - head.Height() / 4 : head.top + head.Height() / 4;
    for (int x = step > 0 ? head.left + 3 : head.right - 4; x >= head.left && x < head.right; x += step) {
        TRun run = runs.FindColumnRun(x, row);
        const bool triesAgain = run.ink && (row - head.Center().y) * step > kSlack;
        if (triesAgain)
            run = runs.FindColumnRun(x, row - step);
        if (run.ink) {
            if (!columns.empty() || (x - head.Center().x) * step >= 0)
                break;
            continue;
        }
        columns.push_back({x, run.start, run.end - 1, triesAgain});
        if (!triesAgain || (run.start > head.top && run.end < head.bottom))
            row = (std::max(run.start, head.top) + std::min(run.end, head.bottom) - 1) / 2;
    }
    return columns;
}

struct THole {
    std::vector<THoleColumn> columns; // From left to right, without gaps.
    int upperCredit = 0;              // For the columns in which a line hides the outline.
    int lowerCredit = 0;
};

// A line through the head cuts the hole into a lower left and an upper right part.
void AddUpperPart(THole& hole, const TRect& head, const CRunLengthImage& runs)
{
    const int middle = head.Center().y;
    const int firstColumn = hole.columns.front().x;
    const int lowerEnd = hole.columns.back().x + 1;
    const std::vector<THoleColumn> upper = TraceHole(head, -1, runs);
    if (upper.empty())
        return;
    for (int x = lowerEnd; x <= upper.front().x; ++x)
        hole.columns.push_back({x, middle, middle});
    hole.lowerCredit += std::max(0, upper.back().x - lowerEnd);
    for (const THoleColumn& part : upper) {
        if (part.x < firstColumn)
            break;
        THoleColumn& column = hole.columns[part.x - firstColumn];
        column.top = part.top;
        if (part.x >= lowerEnd)
            column.bottom = std::max(part.bottom, middle);
        const bool endsAtLine = part.x >= lowerEnd && part.bottom < middle;
        hole.upperCredit += part.onSecondTry || endsAtLine;
        hole.lowerCredit += endsAtLine;
    }
}

THole FindHole(const TLocNote& note, const CRunLengthImage& runs)
{
    THole hole{TraceHole(note.head, 1, runs)};
    hole.lowerCredit = static_cast<int>(std::ranges::count(hole.columns, true, &THoleColumn::onSecondTry));
    if (!hole.columns.empty() && IsLinePosition(note.position))
        AddUpperPart(hole, note.head, runs);
    return hole;
}

double ClosedShare(const TLocNote& note, const THole& hole)
{
    int closedEnds = 0;
    for (const THoleColumn& column : hole.columns)
        closedEnds += (column.top >= note.head.top - kSlack) + (column.bottom <= note.head.bottom + kSlack);
    const int width = note.head.Width();
    if (!IsLinePosition(note.position))
        return closedEnds / 2.0 / width;
    return std::min(kMaxClosedShareOnLine, (closedEnds / 2.0 + (width + 4) / 8) / width);
}

// How steadily an outline of the hole rises to the right, as it does in every music font, to turn at the very end.
double OutlineRise(const TLocNote& note, const THole& hole, bool isUpper)
{
    const TRect& head = note.head;
    const int count = static_cast<int>(hole.columns.size());
    const int turningColumns = std::clamp(head.Width() / 20, 1, 2);
    const int reach = (3 * head.Height() + 4) / 8;
    // Counted from the end at which the outline turns, and outwards from the head.
    const auto beyondHead = [&](int i) {
        return isUpper ? head.top - hole.columns[count - 1 - i].top : hole.columns[i].bottom - head.bottom;
    };
    int good = ((isUpper ? hole.upperCredit : hole.lowerCredit) + 1) / 2;
    int bad = 0;
    int leaving = 0;
    for (int i = 1; i < count; ++i) {
        const int change = (beyondHead(i - 1) - beyondHead(i)) * (i > turningColumns ? 1 : -1);
        if (beyondHead(i) > reach)
            ++leaving;
        else if (change != 0)
            ++(change > 0 ? good : bad);
    }
    if (isUpper && IsLinePosition(note.position) && bad < 3)
        good = std::min(count, good - bad + 3);
    return (good - bad - kLeavingPenalty * leaving) / head.Height();
}

} // namespace

std::optional<double> CheckHollowHead(const TLocNote& note, const TProfile& columns, const TStaveParams& params)
{
    const TRect& head = note.head;
    if (head.Width() < 4 || head.Height() < 2 || params.hollowWidth.mean < 2)
        return std::nullopt;
    std::vector<double> values = {double(head.Width()) / params.hollowWidth.mean, InkShare(note, columns, params),
                                  Balance(head, columns), BrokenOutline(note, params.Runs())};
    if (FuzzyScore(kRules, values) < kOutlinePassScore)
        return std::nullopt;

    const THole hole = FindHole(note, params.Runs());
    if (hole.columns.empty())
        return std::nullopt;
    values.insert(values.end(),
                  {ClosedShare(note, hole), OutlineRise(note, hole, true), OutlineRise(note, hole, false)});
    const double score = FuzzyScore(kRules, values);
    return score > kPassScore ? std::optional(score) : std::nullopt;
}

} // namespace notavio
