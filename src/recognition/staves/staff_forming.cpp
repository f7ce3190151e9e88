// Gathering evenly spaced long runs into the lines of one staff.
#include "recognition/staves/staff_trace.h"

namespace notavio {
namespace {

constexpr int kMaxSlope = 63;

struct TSpacingRange {
    int low = 0;
    int high = 0;
};

TSpacingRange SpacingRangeOfPage(const TPageState& page, const TLongRunTable& table)
{
    const int slack = page.resolution >> 6;
    const int low = table.smallSpacing != 0 ? table.smallSpacing : table.minLineDistance;
    return {low, std::max(slack + 2 * low, table.mainSpacing + std::max(3, slack))};
}

// A spacing that recurs right below the first run narrows the page's range.
TSpacingRange SpacingRangeAt(const TPageState& page, const TLongRunTable& table, int firstRun)
{
    constexpr size_t kMaxBins = 20;
    constexpr int kFullBin = 5;
    struct TBin {
        int value;
        int count;
    };

    const TSpacingRange range = SpacingRangeOfPage(page, table);
    std::vector<TBin> bins;
    for (size_t index = firstRun + 1; index < table.runs.size() && bins.size() < kMaxBins; ++index) {
        const int distance = table.runs[index].left.y - table.runs[index - 1].left.y;
        auto bin =
            std::ranges::find_if(bins, [&](TBin each) { return std::abs(each.value - distance) < page.shortUnit; });
        if (bin == bins.end())
            bin = bins.insert(bin, {distance, 0});
        if (++bin->count > 1)
            bin->value = ((bin->count - 1) * bin->value + (bin->count + 1) / 2 + distance) / bin->count;
        if (bin->count == kFullBin || distance >= 2 * range.high)
            break;
    }
    const TBin fullest = std::ranges::max(bins, {}, &TBin::count);
    if (fullest.count <= 3)
        return range;
    return {std::max(range.low, fullest.value - page.shortUnit), std::min(range.high, fullest.value + page.shortUnit)};
}

std::optional<int> CommonSlope(const TPageState& page, const TLongRun& upper, const TLongRun& lower)
{
    const bool endTogether =
        std::max(std::abs(upper.left.x - lower.left.x), std::abs(upper.right.x - lower.right.x)) <= 4 * page.longUnit;
    const int tolerance = endTogether ? 4 : 8;
    if (std::max(std::abs(upper.Slope()), std::abs(lower.Slope())) > kMaxSlope ||
        std::abs(upper.Slope() - lower.Slope()) > tolerance)
        return std::nullopt;
    return (upper.Slope() + lower.Slope()) / 2;
}

// The distance of two runs, less what the slope adds between their spans.
int LevelDistance(const TLongRun& upper, const TLongRun& lower, int slope)
{
    const int lean = (lower.spanLeft + lower.spanRight - upper.spanLeft - upper.spanRight) * slope;
    return lower.row - upper.row - ((lean >= 1 ? lean + 1024 : lean - 1024) >> 11);
}

TLineTrace MakeLineTrace(const TPageState& page, const TLongRun& run)
{
    // An end that never left the window is pushed out, so that the first segment has a direction.
    const int push = page.longUnit;
    TPoint left = run.left;
    TPoint right = run.right;
    if (run.spanLeft - left.x < push / 2)
        left.x -= push;
    if (right.x - run.spanRight < push / 2)
        right.x += push;
    return {{left, {run.spanLeft, run.row}, {run.spanRight, run.row}, right}};
}

class CStaffFormer {
public:
    CStaffFormer(const TPageState& page, const TLongRunTable& table, int minSpacing, int slope)
        : m_page(page), m_table(table), m_minSpacing(minSpacing), m_slope(slope)
    {
    }

    std::optional<TStaffTrace> Form(int firstRun, int spacing)
    {
        m_spacing = spacing;
        Accept(m_table.runs[firstRun]);
        Accept(m_table.runs[firstRun + 1]);
        for (size_t index = firstRun + 2; index < m_table.runs.size() && m_lines.size() < kMaxLines; ++index) {
            const TLongRun& run = m_table.runs[index];
            if (run.row - m_lines.back().row > m_minSpacing / 4 + 2 * m_spacing || std::abs(run.Slope()) > kMaxSlope)
                break;
            Consider(run);
        }
        if (m_runsUsed < 3)
            return std::nullopt;

        AddLinesBelow();
        AddLinesAbove();
        TStaffTrace trace{.spacing = m_spacing};
        for (const TLongRun& line : m_lines)
            trace.lines.push_back(MakeLineTrace(m_page, line));
        return trace;
    }

private:
    static constexpr size_t kMaxLines = 10;

    void Accept(const TLongRun& run)
    {
        m_lines.push_back(run);
        ++m_runsUsed;
    }

    void Consider(const TLongRun& run)
    {
        constexpr int kSlopeTolerance = 16;
        const int tolerance = m_minSpacing / 4;
        const int looseTolerance = m_minSpacing / 2 + 1;
        const int lastRow = m_lines.back().row;
        const int distance = LevelDistance(m_lines.back(), run, m_slope);

        bool isNext =
            std::abs(run.Slope() - m_slope) < kSlopeTolerance && std::abs(distance - m_spacing) <= tolerance + 1;
        if (!isNext && std::abs(distance - 2 * m_spacing) > tolerance + 2) {
            isNext = std::abs(run.row - lastRow - m_spacing) <= looseTolerance;
        } else if (!isNext) {
            if (const auto skipped =
                    FindLongRunNear(m_page, m_table.centre, lastRow + m_spacing - tolerance, looseTolerance)) {
                m_lines.push_back(*skipped);
                m_spacing = (distance + m_spacing) / 3;
                Accept(run);
                return;
            }
            isNext = distance - m_spacing <= looseTolerance;
        }
        if (isNext) {
            m_spacing = (distance + m_spacing) / 2;
            Accept(run);
        }
    }

    std::optional<TLongRun> FindLineAround(int row) const
    {
        return FindLongRunNear(m_page, m_table.centre, row - m_minSpacing / 4, m_minSpacing / 2 + 2);
    }

    void AddLinesAbove()
    {
        constexpr int kMaxAdded = 3;
        for (int added = 0; added < kMaxAdded; ++added) {
            const int row = m_lines.front().row - m_spacing;
            const auto line = row - m_minSpacing / 4 < m_page.shortUnit ? std::nullopt : FindLineAround(row);
            if (!line)
                return;
            m_lines.insert(m_lines.begin(), *line);
        }
    }

    void AddLinesBelow()
    {
        constexpr size_t kEnoughLines = 7;
        while (m_lines.size() < kEnoughLines) {
            const int row = m_lines.back().row + m_spacing;
            const bool isOffPage = row - m_minSpacing / 4 + m_minSpacing + 4 > m_page.Height();
            const auto line = isOffPage ? std::nullopt : FindLineAround(row);
            if (!line)
                return;
            m_lines.push_back(*line);
        }
    }

    const TPageState& m_page;
    const TLongRunTable& m_table;
    const int m_minSpacing;
    const int m_slope;
    std::vector<TLongRun> m_lines;
    int m_spacing = 0;
    int m_runsUsed = 0;
};

} // namespace

std::optional<TStaffTrace> FormStaff(const TPageState& page, const TLongRunTable& table, int firstRun)
{
    const TLongRun& first = table.runs[firstRun];
    const TLongRun& second = table.runs[firstRun + 1];
    const std::optional<int> slope = CommonSlope(page, first, second);
    if (!slope)
        return std::nullopt;

    const TSpacingRange range = SpacingRangeAt(page, table, firstRun);
    const int spacing = LevelDistance(first, second, *slope);
    if (spacing < std::max(range.low, 2) || spacing > range.high + (page.shortUnit + 2) / 4)
        return std::nullopt;
    return CStaffFormer(page, table, range.low, *slope).Form(firstRun, spacing);
}

} // namespace notavio
