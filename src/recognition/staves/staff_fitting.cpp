#include "recognition/staves/staff_fitting.h"

#include "recognition/staves/line_probes.h"

#include <cmath>

namespace notavio {
namespace {

int Median(std::vector<int> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

int Majority(const TStaffSample& sample)
{
    return sample.lineCount / 2 + 1;
}

// How far a line may lie from where it is expected.
int Tolerance(const TStaffSample& sample)
{
    return std::max(1, sample.spacing / 10);
}

bool IsPrinted(const TPageState& page, int left, int right, int row, int tolerance)
{
    int inked = 0;
    for (int x = left; x < right; ++x)
        inked += page.runs.CountColumnInk(x, row - tolerance, row + tolerance + 1) > 0;
    return 4 * inked >= 3 * (right - left);
}

int CountPrintedLines(const TPageState& page, const TStaffSample& sample, int left, int right)
{
    int count = 0;
    for (int line = 0; line < sample.lineCount; ++line)
        count += IsPrinted(page, left, right, sample.rows[line], Tolerance(sample));
    return count;
}

// The middle row of a thin line that runs through the profile's columns near the given row.
std::optional<int> FindThinLine(const TProfile& rows, int level, int expectedRow, int spacing)
{
    for (int distance = 0; distance <= spacing / 3; ++distance) {
        for (int first : {expectedRow + distance, expectedRow - distance}) {
            if (rows.At(first) < level)
                continue;
            int last = first;
            while (rows.At(first - 1) >= level)
                --first;
            while (rows.At(last + 1) >= level)
                ++last;
            return last - first <= spacing / 4 ? std::optional((first + last) / 2) : std::nullopt;
        }
    }
    return std::nullopt;
}

// How far the printed lines lie below the sample, if at least two of them agree on it.
std::optional<int> MeasureShift(const TPageState& page, const TStaffSample& sample, int left, int right)
{
    const TProfile rows =
        page.runs.RowProjection({left, sample.Top() - sample.spacing, right, sample.Bottom() + sample.spacing});
    const int level = std::max(1, (right - left) * 3 / 5);
    std::vector<int> shifts;
    for (int line = 0; line < sample.lineCount; ++line) {
        if (const std::optional<int> row = FindThinLine(rows, level, sample.rows[line], sample.spacing))
            shifts.push_back(*row - sample.rows[line]);
    }
    if (shifts.empty())
        return std::nullopt;
    const int shift = Median(shifts);
    const auto agreeing = std::ranges::count_if(shifts, [&](int each) { return std::abs(each - shift) <= 1; });
    return agreeing >= 2 ? std::optional(shift) : std::nullopt;
}

void Shift(TStaffSample& sample, int rows)
{
    for (int line = 0; line < sample.lineCount; ++line)
        sample.rows[line] += rows;
}

// Moves the sample onto the printed lines if it is clearly off them.
bool MoveOntoLines(const TPageState& page, const TStaffLines& staff, TStaffSample& sample)
{
    const int width = 3 * sample.spacing;
    const int left = std::max(staff.left, std::min(sample.x - width / 2, staff.right - width));
    const int shift = MeasureShift(page, sample, left, left + width).value_or(0);
    if (std::abs(shift) <= 1)
        return false;
    Shift(sample, shift);
    return true;
}

// A line that has strayed from the others is put back between them.
void EvenOut(TStaffSample& sample, double spacing)
{
    const auto depth = [&](int line) { return static_cast<int>(std::lround(line * spacing)); };
    std::vector<int> tops;
    for (int line = 0; line < sample.lineCount; ++line)
        tops.push_back(sample.rows[line] - depth(line));
    const int top = Median(tops);
    for (int line = 0; line < sample.lineCount; ++line) {
        if (std::abs(tops[line] - top) > Tolerance(sample))
            sample.rows[line] = top + depth(line);
    }
}

double MeasureSpacing(const TStaffLines& staff)
{
    std::vector<int> gaps;
    for (const TStaffSample& sample : staff.samples) {
        for (int line = 1; line < sample.lineCount; ++line)
            gaps.push_back(sample.rows[line] - sample.rows[line - 1]);
    }
    const int usual = std::max(Median(gaps), 2);
    int sum = 0;
    int count = 0;
    for (const int gap : gaps) {
        if (std::abs(gap - usual) <= 1 + usual / 10) {
            sum += gap;
            ++count;
        }
    }
    return count > 0 ? static_cast<double>(sum) / count : usual;
}

void AddSamplesAtBends(const TPageState& page, TStaffLines& staff)
{
    const int step = 5 * staff.lineSpacing;
    for (int x = staff.left + step; x < staff.right - step / 2; x += step) {
        const auto next = std::ranges::lower_bound(staff.samples, x, {}, &TStaffSample::x);
        if (next == staff.samples.begin() || next == staff.samples.end() ||
            std::min(next->x - x, x - std::prev(next)->x) < step / 3)
            continue;
        if (TStaffSample sample = staff.GetLinesAt(x); MoveOntoLines(page, staff, sample))
            staff.samples.insert(next, sample);
    }
}

// The lines at the far side of the next stretch, if most of them are printed there. A flaw or a blot may hide them
// for a moment, so the stretch after that counts too.
std::optional<TStaffSample> StepOutward(const TPageState& page, TStaffSample sample, Side side)
{
    const int step = Outward(side) * sample.spacing;
    for (const int required : {sample.lineCount - 1, sample.lineCount}) {
        const int left = std::min(sample.x, sample.x + step);
        const int right = left + sample.spacing;
        const std::optional<int> shift = MeasureShift(page, sample, left, right);
        Shift(sample, std::clamp(shift.value_or(0), -Tolerance(sample), Tolerance(sample)));
        sample.x += step;
        const bool isBlack = page.runs.CountInk({left, sample.Top(), right, sample.Bottom()}) >
                             sample.spacing * sample.Height() * 9 / 10;
        const int printed = CountPrintedLines(page, sample, left, right);
        if (printed >= required && !isBlack)
            return sample;
    }
    return std::nullopt;
}

void TrimEnd(const TPageState& page, TStaffLines& staff, Side side)
{
    const int inward = -Outward(side);
    const int start = side == Side::Left ? staff.left : staff.right;
    const auto hasLines = [&](int x, int width, int required) {
        const int left = std::min(x, x + inward * width);
        return CountPrintedLines(page, staff.GetLinesAt(x), left, left + width) >= required;
    };
    const int stretch = 2 * staff.lineSpacing;
    const int majority = Majority(staff.First());
    int x = start;
    while (!hasLines(x, stretch, majority) || !hasLines(x, 1, majority)) {
        x += inward;
        if (std::abs(x - start) > staff.Width() - stretch)
            return;
    }
    if (std::abs(x - start) > staff.lineSpacing)
        staff = side == Side::Left ? staff.Part(x, staff.right) : staff.Part(staff.left, x);
}

void ExtendEnd(const TPageState& page, TStaffLines& staff, Side side)
{
    constexpr size_t kStepsPerSample = 8;
    std::vector<TStaffSample> path{side == Side::Left ? staff.First() : staff.Last()};
    while (const std::optional<TStaffSample> next = StepOutward(page, path.back(), side))
        path.push_back(*next);
    // A brace or a bracket is good for one step.
    if (path.size() <= 2)
        return;

    TStaffSample& end = path.back();
    while (CountPrintedLines(page, end, end.x + Outward(side), end.x + Outward(side) + 1) >= Majority(end))
        end.x += Outward(side);
    end.x = std::clamp(end.x, 0, page.Width());
    for (size_t index = 1; index < path.size(); ++index) {
        if (index % kStepsPerSample == 0 || index + 1 == path.size())
            staff.samples.insert(side == Side::Left ? staff.samples.begin() : staff.samples.end(), path[index]);
    }
    staff.left = staff.First().x;
    staff.right = staff.Last().x;
}

// The outcome of probing a staff about once per space.
struct TCoverage {
    int probes = 0;
    int crowded = 0;  // The probes that found ink in the top space and in the bottom space as well.
    int complete = 0; // The probes that found every line.
    std::array<int, TStaffSample::kMaxLines> misses{}; // For each line, the probes that did not find it.
    int bestLeft = 0;                                  // The longest stretch of complete probes.
    int bestRight = 0;
};

TCoverage MeasureCoverage(const TPageState& page, const TStaffLines& staff)
{
    const int reach = std::max(1, staff.lineSpacing / 4);
    TCoverage coverage;
    int stretchLeft = staff.left + reach;
    for (int x = stretchLeft; x < staff.right - reach; x += 4 * reach, ++coverage.probes) {
        const TStaffSample sample = staff.GetLinesAt(x);
        for (int line = 0; line < sample.lineCount; ++line) {
            if (!IsPrinted(page, x - reach, x + reach, sample.rows[line], Tolerance(sample))) {
                ++coverage.misses[line];
                stretchLeft = x + 4 * reach;
            }
        }
        const auto isInked = [&](int row) { return IsPrinted(page, x - reach, x + reach, row, Tolerance(sample)); };
        coverage.crowded += isInked(sample.Top() + sample.spacing / 2) && isInked(sample.Bottom() - sample.spacing / 2);
        coverage.complete += stretchLeft <= x;
        if (x - stretchLeft > coverage.bestRight - coverage.bestLeft) {
            coverage.bestLeft = stretchLeft;
            coverage.bestRight = x;
        }
    }
    return coverage;
}

} // namespace

void FitStaffToInk(const TPageState& page, TStaffLines& staff)
{
    const double spacing = MeasureSpacing(staff);
    staff.lineSpacing = static_cast<int>(std::lround(spacing));
    for (TStaffSample& sample : staff.samples) {
        sample.spacing = staff.lineSpacing;
        EvenOut(sample, spacing);
        MoveOntoLines(page, staff, sample);
    }
    AddSamplesAtBends(page, staff);
}

void MoveToPrintedEnds(const TPageState& page, TStaffLines& staff)
{
    for (const Side side : {Side::Left, Side::Right}) {
        TrimEnd(page, staff, side);
        ExtendEnd(page, staff, side);
    }
}

void RefollowIfAstray(const TPageState& page, TStaffLines& staff)
{
    const TCoverage coverage = MeasureCoverage(page, staff);
    if (20 * coverage.complete >= 19 * coverage.probes ||
        coverage.bestRight - coverage.bestLeft < 4 * staff.lineSpacing)
        return;
    TStaffLines refollowed = staff.Part(coverage.bestLeft, coverage.bestRight);
    MoveToPrintedEnds(page, refollowed);
    if (MeasureCoverage(page, refollowed).complete > coverage.complete)
        staff = std::move(refollowed);
}

int CountLinesOnInk(const TPageState& page, const TStaffLines& staff)
{
    const TCoverage coverage = MeasureCoverage(page, staff);
    if (coverage.crowded > coverage.probes / 2)
        return 0;
    return static_cast<int>(std::count_if(coverage.misses.begin(), coverage.misses.begin() + staff.LineCount(),
                                          [&](int misses) { return misses <= coverage.probes / 3; }));
}

} // namespace notavio
