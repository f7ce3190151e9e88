#include "recognition/staves/staff_refinement.h"

namespace notavio {
namespace {

TRect WindowOnLines(const TPageState& page, const TStaffSample& sample, int left, int right, int margin)
{
    return page.runs.ClampRect({left, sample.Top() - margin, right, sample.Bottom() + margin});
}

// The first position from `from` on, in steps of `step`, whose count passes the test; else one beyond the profile.
template <class TTest>
int Scan(const TProfile& profile, int from, int step, TTest test)
{
    while (from >= profile.origin && from < profile.End() && !test(profile.At(from)))
        from += step;
    return from;
}

std::optional<int> FindLineMiddle(const TPageState& page, const TProfile& rows, int expectedRow, int spacing)
{
    const int level = rows.max - 4 * page.shortUnit;
    const auto isBelowLevel = [&](int count) { return count < level; };
    for (int distance = 0; distance < spacing / 2; ++distance) {
        for (const int row : {expectedRow + distance, expectedRow - distance}) {
            if (rows.At(row) <= std::max(level, 0))
                continue;
            const int first = Scan(rows, row, -1, isBelowLevel) + 1;
            const int end = Scan(rows, row, 1, isBelowLevel);
            return end - first < 2 * page.shortUnit ? std::optional((first + end - 1) / 2) : std::nullopt;
        }
    }
    return std::nullopt;
}

void RefineLineRows(const TPageState& page, const TProfile& rows, int spacing, TStaffSample& sample)
{
    for (int line = 0; line < sample.lineCount; ++line) {
        const int expectedRow = line == 0 ? sample.Top() : sample.rows[line - 1] + spacing;
        sample.rows[line] = FindLineMiddle(page, rows, expectedRow, spacing).value_or(sample.rows[line]);
    }
}

// The staff begins after a brace or bar that stands apart in front of it.
void RefineLeftEnd(const TPageState& page, const TProfile& columns, TStaffLines& staff)
{
    const int level = columns.max - (page.shortUnit + 1) / 2;
    const int element = Scan(columns, columns.origin, 1, [&](int count) { return count >= level; });
    const int elementEnd = Scan(columns, element, 1, [&](int count) { return count < level; });
    const int gap = Scan(columns, elementEnd, 1, [](int count) { return count == 0; });
    const int gapEnd = Scan(columns, gap, 1, [](int count) { return count > 0; });
    if (gapEnd < columns.End() - 1)
        staff.SetLeft(gapEnd);
}

// The staff ends before a full-height element that stands apart, or else just behind that element.
void RefineRightEnd(const TPageState& page, const TProfile& columns, TStaffLines& staff)
{
    const int unit = page.shortUnit;
    const int level = columns.max - unit + (unit + 2) / 4;
    const int element = columns.LastIndexAtLeast(level);
    int beforeElement = element;
    while (beforeElement > columns.origin &&
           std::max({columns.At(beforeElement), columns.At(beforeElement - 1), columns.At(beforeElement - 2),
                     columns.At(beforeElement - 3)}) >= level)
        --beforeElement;
    if (beforeElement <= columns.origin)
        return;

    const int gap = Scan(columns, beforeElement, -1, [](int count) { return count == 0; });
    if (gap >= columns.origin) {
        int ink = 0;
        const int linesEnd = Scan(columns, gap, -1, [&](int count) {
            ink += count > std::max((unit + 1) / 2, 1) ? count : 0;
            return ink > 2 * unit;
        });
        if (linesEnd > columns.origin)
            staff.SetRight(linesEnd);
        return;
    }

    const int blankLevel = std::max(unit, (staff.lineSpacing + 2) / 4);
    int blank = columns.origin;
    while (blank + 1 < columns.End() && std::max(columns.At(blank), columns.At(blank + 1)) > blankLevel)
        ++blank;
    staff.SetRight(blank + 1 < columns.End() ? std::max(blank, element) : element);
}

void RefineStaff(const TPageState& page, TStaffLines& staff)
{
    const int reach = page.longUnit;
    const int margin = 4 * page.shortUnit;
    const auto projectRows = [&](const TStaffSample& sample, int left, int right) {
        return page.runs.RowProjection(WindowOnLines(page, sample, left, right, margin));
    };

    TStaffSample& first = staff.samples.front();
    const TRect leftWindow = WindowOnLines(page, first, first.x - 2 * margin, first.x + 2 * reach, margin);
    RefineLineRows(page, projectRows(first, first.x, first.x + 2 * reach), staff.lineSpacing, first);
    RefineLeftEnd(page, page.runs.ColumnProjection(leftWindow), staff);

    for (size_t index = 1; index + 1 < staff.samples.size(); ++index) {
        TStaffSample& sample = staff.samples[index];
        if (const TProfile rows = projectRows(sample, sample.x - reach, sample.x + reach); rows.max > reach)
            RefineLineRows(page, rows, staff.lineSpacing, sample);
    }

    TStaffSample& last = staff.samples.back();
    RefineLineRows(page, projectRows(last, last.x - 2 * reach, last.x), staff.lineSpacing, last);
    const int lineMargin = std::max(2, (page.shortUnit + 1) / 2);
    const TRect rightWindow = WindowOnLines(page, last, last.x - 2 * reach, last.x + 2 * margin, lineMargin);
    RefineRightEnd(page, page.runs.ColumnProjection(rightWindow), staff);
}

// The last stretch of the staff, made long enough to hold some paper.
TRect EndBlockWindow(const TPageState& page, const TStaffLines& staff)
{
    const int stretch = 4 * page.longUnit;
    TRect window = WindowOnLines(page, staff.Last(), staff.Last().x - stretch, staff.Last().x, 2 * staff.lineSpacing);
    for (int moves = 0; moves < 2; ++moves) {
        if (window.Width() - page.runs.RowProjection(window).mean >= (staff.lineSpacing + 1) / 2)
            break;
        window.left = std::max(0, window.left - stretch);
    }
    return window;
}

// A dark area that is not black over its full height shows in the rows instead of the columns.
bool FindRaggedEndBlock(const TPageState& page, TStaffLines& staff, TRect window)
{
    const int spacing = staff.lineSpacing;
    const TProfile whole = page.runs.RowProjection(window);
    if (whole.min <= 2 * spacing && whole.mean <= 4 * spacing)
        return false;

    window.left = window.right - whole.mean;
    window.left -= std::max(0, whole.mean - page.runs.RowProjection(window).mean - spacing);
    window.right -= spacing;
    const TProfile rows = page.runs.RowProjection(window);
    if (window.IsEmpty() || window.Width() - ((window.Width() + 4) >> 3) >= rows.mean)
        return false;

    staff.endBlock = {window.right - ((rows.min + rows.mean + 1) >> 1),
                      window.right - ((rows.max + rows.mean + 1) >> 1)};
    staff.SetRight(std::max(staff.left, std::min(staff.endBlock->fringeFrom - 2 * spacing, staff.right)));
    return true;
}

bool FindStaffEndBar(const TPageState& page, TStaffLines& staff, int extraWidth)
{
    TRect window = EndBlockWindow(page, staff);
    window.right = std::min(page.Width(), staff.Last().x + extraWidth);
    const TProfile columns = page.runs.ColumnProjection(window);

    int solidFrom = window.right - 1;
    for (int toPass = std::min(3, (page.shortUnit + 1) / 2); toPass > 0 && solidFrom >= window.left; --solidFrom)
        toPass -= columns.At(solidFrom) + 1 < window.Height();

    if (window.right - solidFrom > 2 * staff.lineSpacing) {
        int x = solidFrom;
        while (x >= window.left && columns.At(x) <= std::max({columns.At(x + 1), columns.At(x + 2), columns.At(x + 3)}))
            --x;
        staff.endBlock = {solidFrom, x + 1};
        staff.SetRight(x + 1);
        return true;
    }
    if (extraWidth == 0)
        return FindRaggedEndBlock(page, staff, window);
    staff.endBlock = {window.right, staff.right};
    return true;
}

} // namespace

void RefineStaves(TPageState& page)
{
    bool anyEndBlock = false;
    for (TStaffLines& staff : page.staves) {
        RefineStaff(page, staff);
        anyEndBlock |= FindStaffEndBar(page, staff, 0);
    }
    for (TStaffLines& staff : page.staves) {
        if (anyEndBlock && !staff.endBlock)
            FindStaffEndBar(page, staff, 2 * page.longUnit);
    }
}

void DropBackwardSamples(TPageState& page)
{
    for (TStaffLines& staff : page.staves) {
        staff.SetRight(std::clamp(staff.Last().x, 1, page.Width()));
        const TStaffSample last = staff.Last();
        if (std::max(staff.left, staff.First().x) >= last.x)
            staff.SetLeft(last.x - 1);
        std::vector<TStaffSample> kept{staff.First()};
        for (const TStaffSample& sample : staff.samples) {
            if (sample.x > kept.back().x && sample.x < last.x)
                kept.push_back(sample);
        }
        kept.push_back(last);
        staff.samples = std::move(kept);
    }
}

} // namespace notavio
