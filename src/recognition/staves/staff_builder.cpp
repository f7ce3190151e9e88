#include "recognition/staves/staff_builder.h"

#include "recognition/staves/builder_staves.h"

#include <tuple>

namespace notavio {
namespace {

using TBuilderStaves = std::list<TBuilderStaff>;

void SortIntoReadingOrder(TBuilderStaves& staves)
{
    staves.sort([](const TBuilderStaff& a, const TBuilderStaff& b) {
        return std::tie(a.group, a.rank, a.rect.left) < std::tie(b.group, b.rank, b.rect.left);
    });
}

void RankStaves(TBuilderStaves& staves)
{
    for (TBuilderStaff& staff : staves)
        staff.rank = static_cast<int>(std::ranges::count_if(
            staves, [&](const TBuilderStaff& other) { return other.rect.bottom < staff.rect.top; }));
}

// Only the latest group and a group to the left of it take further staves, which keeps the page's order.
void GroupSideBySide(TBuilderStaves& staves, int tolerance)
{
    struct TGroup {
        TRect rect;
        TSideBySide side;
    };
    std::vector<TGroup> groups;
    for (TBuilderStaff& staff : staves) {
        const auto fits = [&](int group) {
            const TRect rect = group >= 0 ? groups[group].rect : TRect{};
            return !rect.IsEmpty() &&
                   std::max({std::abs(rect.Width() - staff.rect.Width()), std::abs(rect.left - staff.rect.left),
                             std::abs(rect.right - staff.rect.right)}) < tolerance;
        };
        const int latest = static_cast<int>(groups.size()) - 1;
        staff.group = fits(latest) ? latest : fits(latest - 1) ? latest - 1 : latest + 1;
        if (staff.group > latest) {
            groups.emplace_back();
            if (latest >= 0 && groups[latest].rect.right <= staff.rect.left)
                groups[latest].side.leftPart = groups.back().side.rightPart = true;
            else if (latest >= 0)
                groups[latest].rect = {};
        }
        groups[staff.group].rect = groups[staff.group].rect.United(staff.rect);
    }
    for (TBuilderStaff& staff : staves)
        staff.sideBySide = groups[staff.group].side;
}

void MarkSideGroupEnds(TBuilderStaves& staves)
{
    for (auto staff = staves.begin(); staff != staves.end(); ++staff) {
        const bool isFirst = staff == staves.begin() || std::prev(staff)->group != staff->group;
        const bool isLast = std::next(staff) == staves.end() || std::next(staff)->group != staff->group;
        TSideBySide& side = staff->sideBySide;
        side.firstOfLeft = side.leftPart && isFirst;
        side.lastOfLeft = side.leftPart && isLast;
        side.firstOfRight = side.rightPart && isFirst;
        side.lastOfRight = side.rightPart && isLast;
    }
}

int ComputeSpacing(const TBuilderStaves& staves)
{
    constexpr int kUsualSpacing = 20;
    int sum = 0;
    int gapCount = 0;
    for (const TBuilderStaff& staff : staves) {
        if (staff.LineCount() >= 2) {
            sum += staff.MeanGap() * (staff.LineCount() - 1);
            gapCount += staff.LineCount() - 1;
        }
    }
    return gapCount > 0 ? std::max(1, (sum + gapCount / 2) / gapCount) : kUsualSpacing;
}

// A rule of the page layout, as opposed to a percussion line with stems on it.
bool IsStrayLine(const CRunLengthImage& runs, const TBuilderStaff& staff, const TRect& area, int spacing)
{
    constexpr int kEdgeRows = 5;
    const auto hasStrokeAbove = [&](const TRect& segment) {
        const TRect above{segment.left - spacing, segment.top - spacing, segment.right + spacing, segment.top};
        return runs.ColumnProjection(above).max > spacing / 2;
    };
    return staff.LineCount() == 1 &&
           (staff.rect.top - area.top <= kEdgeRows || area.bottom - staff.rect.bottom <= kEdgeRows ||
            std::ranges::none_of(staff.lines.front()->segments, hasStrokeAbove));
}

void TrimStaff(const CRunLengthImage& runs, TBuilderStaff& staff)
{
    TRect rect = staff.rect;
    if (const int last = runs.ColumnProjection(rect).LastIndexAtLeast(staff.LineCount() + 1); last > rect.left)
        rect.right = last;
    const TRect start{rect.left, rect.top, rect.left + std::min(rect.Height(), rect.Width()), rect.bottom};
    rect.left = std::max(rect.left, runs.ColumnProjection(start).LastIndexBelow(staff.LineCount()));
    staff.SetRect(rect);
}

TStaffLines FillStaffRecord(const TBuilderStaff& staff, int spacing)
{
    constexpr int kSampleCount = 9;
    std::vector<TRect> segments;
    for (const TBuilderLine* line : staff.lines)
        segments.insert(segments.end(), line->segments.begin(), line->segments.end());

    TStaffLines record{.left = staff.rect.left,
                       .right = staff.rect.right,
                       .lineSpacing = spacing,
                       .lineInk = static_cast<int>(MeanThickness(segments)),
                       .sideBySide = staff.sideBySide};
    int heights = 0;
    for (int index = 0; index < kSampleCount; ++index) {
        TStaffSample sample{record.left + record.Width() * index / (kSampleCount - 1), staff.LineCount(), {}, spacing};
        for (int line = 0; line < sample.lineCount; ++line)
            sample.rows[line] = staff.lines[line]->RowAt(sample.x);
        heights += sample.Height();
        record.samples.push_back(sample);
    }
    if (staff.LineCount() >= 2)
        record.lineSpacing = std::max(1, heights / (kSampleCount * (staff.LineCount() - 1)));
    return record;
}

} // namespace

std::vector<TStaffLines> BuildStaves(const TPageState& page)
{
    const TRect area = FindMusicArea(page.runs);
    if (area.IsEmpty())
        return {};
    CStaffBuilder builder(BuildLines(ScanStrips(page.runs, area), page.Width() / 10), area);
    if (!builder.Build())
        return {};

    TBuilderStaves& staves = builder.Staves();
    RankStaves(staves);
    SortIntoReadingOrder(staves);
    GroupSideBySide(staves, area.Width() / 10);
    SortIntoReadingOrder(staves);
    const int spacing = ComputeSpacing(staves);
    std::erase_if(staves, [&](const TBuilderStaff& staff) { return IsStrayLine(page.runs, staff, area, spacing); });
    MarkSideGroupEnds(staves);

    std::vector<TStaffLines> records;
    for (TBuilderStaff& staff : staves) {
        TrimStaff(page.runs, staff);
        if (!staff.lines.empty())
            records.push_back(FillStaffRecord(staff, spacing));
    }
    return records;
}

} // namespace notavio
