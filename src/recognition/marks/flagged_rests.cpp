// The rests with flags: a slanting stem whose top carries one, two or three hooks ending in a ball.
#include "recognition/marks/rest_recognizer.h"
#include "recognition/page/run_length_image.h"

#include <cmath>
#include <numeric>

namespace notavio {

struct TFlaggedTable {
    double heightDivisor;
    TRestTerm height, width, columns, rows;
    TRestTerm hooks[3][3]; // Height, width and fill of each hook.
    TRestTerm stemLength, stemThickness;
    int hookCount;
    double accept;
};

namespace {

constexpr double kWideRow = 0.85;

int FirstEmptyRow(const TProfile& rows, int from = 0)
{
    for (int index = from; index < rows.Size(); ++index) {
        if (rows[index] == 0)
            return index;
    }
    return -1;
}

constexpr TFlaggedTable kEighth{
    1.7,
    {0.84, 1.31, 1.034},
    {0.57, 1.01, 0.926},
    {0.93, 1.01, 1.0},
    {0.86, 1.01, 1.0},
    {{{0.19, 1.83, 0.664}, {0.29, 0.93, 0.586}, {0.7, 1.01, 1.0}}},
    {0.39, 1.51, 1.0},
    {-0.01, 0.456, 0.242},
    1,
    0.87,
};
constexpr TFlaggedTable kSixteenth{
    2.55,
    {0.83, 1.245, 1.098},
    {0.64, 1.01, 0.882},
    {0.99, 1.01, 1.0},
    {0.79, 1.01, 1.0},
    {{{0.46, 0.851, 0.625}, {0.39, 0.81, 0.567}, {0.732, 1.01, 0.865}},
     {{0.39, 0.82, 0.631}, {0.39, 0.973, 0.599}, {0.69, 1.01, 0.836}}},
    {0.89, 1.91, 1.611},
    {0.08, 0.41, 0.21},
    2,
    0.85,
};
constexpr TFlaggedTable kThirtySecond{
    3.4,
    {0.99, 1.31, 1.15},
    {0.49, 0.91, 0.882},
    {0.99, 1.01, 1.0},
    {0.99, 1.01, 1.0},
    {{{0.34, 0.76, 0.625}, {0.434, 0.81, 0.567}, {0.732, 1.01, 0.865}},
     {{0.34, 0.81, 0.625}, {0.434, 0.81, 0.567}, {0.732, 1.01, 0.865}},
     {{0.34, 0.76, 0.625}, {0.434, 0.81, 0.567}, {0.732, 1.01, 0.865}}},
    {0.79, 1.31, 0.9},
    {0.09, 0.41, 0.21},
    3,
    0.88,
};

} // namespace

bool CRestRecognizer::PrepareFlagged(TRect& r) const
{
    const auto isWide = [&](int row) { return m_runs.CountRowInk(row, r.left, r.right) > kWideRow * r.Width(); };
    for (bool moved = true; moved && r.Height() > 3;) {
        moved = false;
        for (int k = 1; k <= 3; ++k) {
            if (isWide(r.bottom - k)) {
                r.bottom -= k;
                moved = true;
                break;
            }
        }
    }
    return !r.IsEmpty();
}

bool CRestRecognizer::PrepareEighth(TRect& r) const
{
    const double s = Spacing();
    TProfile rows = Rows(r);
    int lastEmpty = -1;
    int inked = 0;
    for (int index = rows.Size() - 1; index >= 0 && inked <= 3; --index) {
        if (rows[index] == 0) {
            lastEmpty = index;
            inked = 0;
        } else {
            ++inked;
        }
    }
    if (lastEmpty > 0 && inked > 3)
        r.bottom = r.top + lastEmpty;
    rows = Rows(r);
    const int headRows = static_cast<int>(0.2 * (rows.Size() - 1));
    for (int index = headRows - 1; index >= 0; --index) {
        if (rows[index] < 0.2 * s) {
            r.top += index;
            break;
        }
    }
    if (r.IsEmpty())
        return false;
    const TProfile widened = Rows({r.left, r.top, r.right + static_cast<int>(0.2 * r.Width()), r.bottom});
    const auto empty = std::ranges::count(widened.counts, 0);
    if (empty > 0 && empty >= std::floor(0.1 * widened.Size()))
        return false;
    return !HasColumnJumps(r);
}

// Follows one foot upwards; false when the stem it gives is not one.
bool CRestRecognizer::TraceStemFrom(const TRect& r, TRun foot, int stopRow, int& traceLeft, TStem& stem) const
{
    const double s = Spacing();
    const int h = r.Height();
    const int stepLimit = std::max(5, static_cast<int>(m_lineInk / 5) + 2);
    TRun previous = foot;
    std::vector<int> widths;
    int i = h - 2;
    for (; i >= 2; --i) {
        const int row = r.top + i - 1;
        const int middle = (previous.start + previous.end) / 2;
        TRun run = m_runs.FindRowRun(middle, row);
        if (!run.ink) {
            if (run.end >= r.right) {
                --i;
                run = m_runs.FindRowRun(middle, r.top + i - 1);
            } else {
                run = m_runs.FindRowRun(run.end, row);
            }
            if (!run.ink)
                break;
        }
        const int width = run.Length();
        const int before = previous.Length();
        const double mean =
            widths.empty() ? 0 : double(std::accumulate(widths.begin(), widths.end(), 0)) / widths.size();
        const bool accepted = width <= before + stepLimit && !(before > 1 && width >= 2 * before) &&
                              !(before > 4 && width >= 1.6 * before) && !(widths.size() > 5 && before >= 2 * mean);
        if (accepted) {
            widths.push_back(width);
            previous = run;
        } else if (run.end < r.right + stepLimit) {
            break;
        }
    }
    const double mean = widths.empty() ? 0 : double(std::accumulate(widths.begin(), widths.end(), 0)) / widths.size();
    const int meanWidth = static_cast<int>(std::ceil(mean));

    if (h - i < 0.8 * s) {
        // A short stem may go on through the hook's ball; rows as thin as the stem continue it.
        traceLeft = foot.start;
        const TProfile rows = Rows({foot.start, r.top, r.right, r.bottom});
        int thin = 0;
        for (int row = r.top + i - 1; row > stopRow && row >= r.top; --row) {
            const int count = rows.At(row);
            const TRun line = m_runs.FindRowRun(foot.start, row);
            const bool crossed = line.ink && line.start < r.left && line.end > r.right && line.Length() > 2 * r.Width();
            if ((count != 0 && count <= meanWidth) || (count >= r.right - foot.start && crossed)) {
                i = row - r.top;
            } else if (count == 0 || (meanWidth >= 6 && count <= meanWidth / 2)) {
                if (++thin > 0.2 * s)
                    break;
            }
        }
    }

    double length = (h - i - 1) / s;
    if (length >= 1.5) {
        const int middle = (traceLeft + r.right) / 2;
        const auto crossesStem = [&](int row) {
            const TRun run = m_runs.FindRowRun(middle, row);
            return run.ink && run.start < traceLeft && run.end > r.right && run.Length() > 2 * r.Width();
        };
        while (i < h) {
            if (crossesStem(r.top + i))
                i += 1;
            else if (crossesStem(r.top + i + 1))
                i += 2;
            else
                break;
        }
        length = (h - i - 1) / s;
    }
    stem.length = length;
    stem.thickness = mean / s;
    stem.box = {foot.start, r.top + i, foot.start + meanWidth, r.bottom};
    return length > 0.4 && stem.thickness < 0.5;
}

CRestRecognizer::TStem CRestRecognizer::TraceFlagStem(const TRect& r, int stopRow) const
{
    const int stepLimit = std::max(5, static_cast<int>(m_lineInk / 5) + 2);
    int traceLeft = r.left;
    TStem stem;
    for (int d = 1; d <= stepLimit; ++d) {
        const int row = r.bottom - d;
        for (int x = traceLeft; x < r.right;) {
            const TRun run = m_runs.FindRowRun(x, row);
            if (run.start > r.right)
                break;
            if (run.ink && run.start > r.left - 0.3 * Spacing()) {
                stem = {};
                if (TraceStemFrom(r, run, stopRow, traceLeft, stem))
                    return stem;
            }
            x = std::max(x + 1, run.end);
        }
    }
    return stem;
}

// Moves the hook's right edge along the ball's rows, as long as they go on from one to the next.
void CRestRecognizer::WalkRightEdge(TRect& hook) const
{
    bool started = false;
    for (int row = hook.top + 1; row < hook.bottom - 1; ++row) {
        const TRun run = m_runs.FindRowRun(hook.left, row);
        if (!run.ink) {
            if (started)
                break;
            continue;
        }
        if (started && run.end > hook.right + 2)
            break;
        hook.right = run.end;
        started = true;
    }
}

void CRestRecognizer::Measure(THook& hook, double extentLimit) const
{
    const double s = Spacing();
    if (hook.box.Height() > extentLimit || hook.box.Width() > extentLimit || hook.box.Width() < 1) {
        hook.height = hook.width = hook.fill = 0;
        return;
    }
    hook.height = hook.box.Height() / s;
    hook.width = hook.box.Width() / s;
    const double area = double(hook.box.Width()) * hook.box.Height();
    hook.fill = area > 0 ? m_runs.CountInk(hook.box) / area : 0;
}

CRestRecognizer::THook CRestRecognizer::FindEighthHook(const TRect& r) const
{
    const double s = Spacing();
    const int w = r.Width();
    const int y = static_cast<int>(r.top + 0.7 * s);
    int left = r.left;
    int right = r.right - static_cast<int>(0.45 * w);
    int top = r.top + static_cast<int>(0.35 * (y - r.top));
    int bottom = y - static_cast<int>(0.45 * (y - top));
    const int middle = (left + right) / 2;

    // The ball's lower side: rows go on down while the run through the middle reaches no further.
    const auto rowReach = [&](const TRun& run) { return std::min(run.end - run.start, right - run.start); };
    int previousReach = right - left;
    while (bottom + 1 < r.bottom) {
        const TRun run = m_runs.FindRowRun(middle, bottom);
        if (rowReach(run) <= previousReach) {
            previousReach = rowReach(run);
            ++bottom;
            continue;
        }
        const TRun next = m_runs.FindRowRun(middle, bottom + 1);
        if (rowReach(next) > previousReach)
            break;
        previousReach = rowReach(next);
        ++bottom;
    }
    previousReach = right - left;
    while (top > r.top) {
        const TRun run = m_runs.FindRowRun(middle, top);
        const int reach = std::min({run.end - run.start, right - run.start, run.end - left});
        if (!run.ink || reach > previousReach)
            break;
        previousReach = reach;
        --top;
    }
    ++top;
    if (top >= bottom)
        top = bottom - 1;

    const TProfile rows = Rows({left, top, right, bottom});
    if (const int empty = FirstEmptyRow(rows); empty >= 0) {
        if (bottom - top - empty > empty)
            top += empty;
        else
            bottom = top + empty;
    }
    right -= static_cast<int>(0.2 * (right - left));
    left += static_cast<int>(0.2 * (right - left));

    const int middleRow = (top + bottom) / 2;
    const auto columnReach = [&](const TRun& run) {
        return std::min({run.end - run.start, bottom - run.start, run.end - top});
    };
    int previous = std::min(r.bottom, bottom) - r.top;
    while (left > r.left) {
        const TRun run = m_runs.FindColumnRun(left, middleRow);
        if (columnReach(run) > previous)
            break;
        previous = columnReach(run);
        --left;
    }
    left = std::max(r.left, left + 1);

    THook hook;
    hook.box = {left, top, right, bottom};
    WalkRightEdge(hook.box);
    if (hook.box.Width() >= s) {
        for (int offset = 1; offset <= 2; ++offset) {
            const int width = hook.box.Width();
            for (int row = top; row < bottom; ++row) {
                const TRun run = m_runs.FindRowRun(left + offset, row);
                if (run.ink) {
                    hook.box.right = run.end;
                    break;
                }
            }
            if (hook.box.Width() != width)
                break;
        }
    }
    if (hook.box.Width() >= w) {
        if (hook.box.top - r.top > 0.2 * s) {
            const int column = (hook.box.left + hook.box.right) / 2;
            const TRun run = m_runs.FindRowRun(column, hook.box.top - 1);
            if (!run.ink && run.start > hook.box.left && run.end < hook.box.right) {
                hook.box.right = run.start;
            } else if (run.ink && run.end < hook.box.right) {
                const TRun after = m_runs.FindRowRun(run.end, hook.box.top - 1);
                if (after.end < hook.box.right) {
                    hook.box.right = run.end;
                    const TRun up = m_runs.FindColumnRun((hook.box.left + hook.box.right) / 2, hook.box.bottom);
                    if (up.ink)
                        hook.box.top = std::max(r.top, up.start);
                }
            }
        } else {
            const TProfile columns = Columns(hook.box);
            int k = columns.Size();
            for (int index = columns.Size() / 2; index < columns.Size(); ++index) {
                if (columns[index] == columns.min) {
                    k = index;
                    break;
                }
            }
            hook.box.right = hook.box.left + k;
        }
    }
    Measure(hook, m_extentLimit / 2.0);
    return hook;
}

CRestRecognizer::THook CRestRecognizer::FindHook(const TRect& r, int top0, double reach, const THook* above,
                                                 bool trimBottom, bool leftByCounts, bool thinRule) const
{
    const double s = Spacing();
    TRect region{r.left, top0, r.right, static_cast<int>(top0 + reach * s)};
    FitRows(region, r.left, (r.left + r.right) / 2);
    if (above && region.top == above->box.top) {
        region.top = region.top + static_cast<int>(s);
        region.bottom = static_cast<int>(region.top + 0.6 * s);
        FitRows(region, r.left, (r.left + r.right) / 2);
    }
    region.top = std::max(region.top, r.top);
    region.bottom = std::min(region.bottom, r.bottom);
    if (region.IsEmpty())
        return {};
    const int half = (region.left + region.right) / 2;
    const TRun topRun = m_runs.FindRowRun(region.left, region.top);
    if (!topRun.ink && topRun.start <= region.left && topRun.end >= half)
        ++region.top;
    while (trimBottom && region.bottom - 1 > region.top) {
        const TRun run = m_runs.FindRowRun(region.left, region.bottom - 1);
        if (run.ink || run.start > region.left || run.end < region.left + 0.15 * region.Width())
            break;
        --region.bottom;
    }
    if (leftByCounts) {
        const TProfile columns = Columns(region);
        for (int x = 0; x < columns.Size(); ++x) {
            if (2 * columns[x] >= region.Height()) {
                region.left += x;
                break;
            }
        }
    }
    THook hook;
    hook.box = region;
    WalkRightEdge(hook.box);
    if (hook.box.Width() >= s) {
        for (int row = hook.box.top; row < hook.box.bottom; ++row) {
            const TRun run = m_runs.FindRowRun(hook.box.left + 1, row);
            if (run.ink) {
                hook.box.right = run.end;
                break;
            }
        }
    }
    if (hook.box.Height() > m_extentLimit || hook.box.Width() > m_extentLimit || hook.box.Width() < 1)
        return {};
    if (thinRule && hook.box.Height() < 0.3 * s) {
        int sum = 0;
        int count = 0;
        for (int x = hook.box.left; x < hook.box.right; ++x) {
            const TRun run = m_runs.FindColumnRun(x, hook.box.bottom);
            if (run.ink && run.Length() < s) {
                sum += run.end - std::max(run.start, hook.box.top);
                ++count;
            }
        }
        if (count > 0)
            hook.box.bottom = hook.box.top + sum / count;
    }
    return hook;
}

// The score is the mean grade of the measurements of the box, its hooks and its stem.
bool CRestRecognizer::AcceptFlagged(const TFlaggedTable& table, const TRect& r,
                                    std::initializer_list<const THook*> hooks, int& value) const
{
    const double s = Spacing();
    double sum = table.height.Grade(r.Height() / (table.heightDivisor * s)) + table.width.Grade(WidthCloseness(r)) +
                 table.columns.Grade(NonFullColumnShare(r)) + table.rows.Grade(NonLineRowShare(r));
    int k = 0;
    for (const THook* hook : hooks) {
        sum += table.hooks[k][0].Grade(hook->height) + table.hooks[k][1].Grade(hook->width) +
               table.hooks[k][2].Grade(hook->fill);
        ++k;
    }
    sum += table.stemLength.Grade(m_stem.length) + table.stemThickness.Grade(m_stem.thickness);
    const double score = sum / (6 + 3 * table.hookCount);
    value = static_cast<int>(100 * score);
    return score >= table.accept;
}

bool CRestRecognizer::IsEighthRest(TRect& r, int& value)
{
    const double s = Spacing();
    if (!PrepareFlagged(r) || !PrepareEighth(r))
        return false;
    THook hook = FindEighthHook(r);
    m_stem = TraceFlagStem(r, (hook.box.top + hook.box.bottom) / 2);
    const TRect& stem = m_stem.box;
    if (stem.top - hook.box.bottom > 0.5 * s || stem.Width() >= hook.box.Width() || stem.Height() <= hook.box.Height())
        return false;
    const int middle = (r.left + r.right) / 2;
    if (m_staff.GetLinesAt(middle).Bottom() <= r.top) {
        for (int row = r.top; row < r.top + 2; ++row) {
            if (m_runs.CountRowInk(row, r.left, r.right) > 0.9 * r.Width())
                return false;
        }
    }
    if (stem.left > hook.box.right + 2)
        return false;
    return AcceptFlagged(kEighth, r, {&hook}, value);
}

bool CRestRecognizer::IsSixteenthRest(TRect& r, int& value)
{
    const double s = Spacing();
    if (!PrepareFlagged(r))
        return false;
    m_stem = TraceFlagStem(r, static_cast<int>(r.top + 1.3 * s));
    const THook upper = FindHook(r, r.top, 0.7, nullptr, false, true, false);
    THook lower = FindHook(r, static_cast<int>(r.top + s), 0.6, &upper, false, false, true);
    if (upper.box.IsEmpty() || lower.box.IsEmpty())
        return false;
    // Cut the lower hook where its rows jump, or at its first empty row, and let a thin one reach down.
    TProfile rows = Rows(lower.box);
    const int h = rows.Size();
    int cut = -1;
    for (int index = h - 1; index >= h / 2 + 1; --index) {
        if (rows[index] > 1.5 * rows[index - 1])
            cut = index;
    }
    if (cut > 0)
        lower.box.bottom = lower.box.top + cut;
    rows = Rows(lower.box);
    if (const int empty = FirstEmptyRow(rows); empty > 0)
        lower.box.bottom = lower.box.top + empty;
    const int column = (lower.box.left + lower.box.right) / 2;
    while (lower.box.Height() < 0.47 * s && m_runs.FindRowRun(column, lower.box.bottom).Length() > s &&
           m_runs.IsInk(column, lower.box.bottom))
        ++lower.box.bottom;
    while (lower.box.Height() < 0.47 * s && m_runs.IsInk(column, lower.box.bottom) &&
           m_runs.FindRowRun(column, lower.box.bottom).Length() <= s)
        ++lower.box.bottom;
    THook top = upper;
    if (top.box.Height() < 0.47 * s) {
        const int mid = (top.box.left + top.box.right) / 2;
        while (top.box.top > r.top && m_runs.IsInk(mid, top.box.top - 1) &&
               m_runs.FindRowRun(mid, top.box.top - 1).Length() > s)
            --top.box.top;
    }
    // Empty rows in the upper part of the first hook belong above it.
    const TProfile upperRows = Rows(top.box);
    for (int index = upperRows.Size() / 2 - 1; index >= 0; --index) {
        if (upperRows[index] == 0) {
            top.box.top += index + 1;
            break;
        }
    }
    Measure(top, m_extentLimit);
    Measure(lower, m_extentLimit);

    const double smaller = std::min(top.box.Width(), lower.box.Width());
    const TRect& stem = m_stem.box;
    if (std::abs(top.box.Width() - lower.box.Width()) >= smaller / 2 || top.box.left < lower.box.left ||
        std::abs(stem.top - lower.box.bottom) >= 0.5 * s || stem.Width() >= lower.box.Width() ||
        stem.Height() < lower.box.Height())
        return false;
    return AcceptFlagged(kSixteenth, r, {&top, &lower}, value);
}

bool CRestRecognizer::IsThirtySecondRest(TRect& r, int& value)
{
    const double s = Spacing();
    if (!PrepareFlagged(r))
        return false;
    m_stem = TraceFlagStem(r, static_cast<int>(r.top + 2.3 * s));
    const THook upper = FindHook(r, r.top, 0.7, nullptr, false, true, false);
    THook middle = FindHook(r, static_cast<int>(r.top + s), 0.6, &upper, false, true, true);
    THook lower = FindHook(r, static_cast<int>(r.top + 2 * s), 0.6, &middle, true, false, true);
    if (upper.box.IsEmpty() || middle.box.IsEmpty() || lower.box.IsEmpty())
        return false;
    for (THook* hook : {&middle, &lower}) {
        const TProfile rows = Rows(hook->box);
        if (rows.Size() > 10) {
            if (const int empty = FirstEmptyRow(rows, 10); empty >= 0)
                hook->box.bottom = hook->box.top + empty;
        }
    }
    THook top = upper;
    for (THook* hook : {&top, &middle, &lower})
        Measure(*hook, m_extentLimit);
    if (std::abs(m_stem.box.top - lower.box.bottom) > 0.3 * s)
        return false;
    return AcceptFlagged(kThirtySecond, r, {&top, &middle, &lower}, value);
}

} // namespace notavio
