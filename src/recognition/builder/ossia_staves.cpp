#include "recognition/builder/ossia_staves.h"

#include "recognition/locator/symbol_locator.h"
#include "recognition/page/page_state.h"
#include "recognition/page/staff_zones.h"

#include <optional>

namespace notavio {
namespace {

constexpr int kOssiaLines = 5;
constexpr int kShortestOssia = 5;  // In line spaces of the main staff.
constexpr double kLineShare = 0.7; // Of the measure's width, for a row to count as a line.
constexpr double kGapTolerance = 0.2;
constexpr int kOssiaLineInk = 2;

std::vector<int> FindLineRows(const CRunLengthImage& runs, const TRect& zone, int space)
{
    const int leastInk = static_cast<int>(kLineShare * zone.Width());
    std::vector<int> rows;
    for (int y = zone.top; y < zone.bottom && rows.size() < kOssiaLines && leastInk >= kShortestOssia * space; ++y) {
        if (runs.CountRowInk(y, zone.left, zone.right) >= leastInk && (rows.empty() || y - rows.back() > space / 4))
            rows.push_back(y);
    }
    return rows;
}

bool AreEvenlySpaced(const std::vector<int>& rows)
{
    for (std::size_t line = 2; line < rows.size(); ++line) {
        const int gap = rows[line - 1] - rows[line - 2];
        if (std::abs(rows[line] - rows[line - 1] - gap) > kGapTolerance * gap)
            return false;
    }
    return true;
}

std::optional<TStaffLines> FindOssia(const CRunLengthImage& runs, TRect zone, int space)
{
    zone.bottom -= space;
    const std::vector<int> rows = FindLineRows(runs, zone, space);
    if (rows.size() < kOssiaLines || !AreEvenlySpaced(rows))
        return std::nullopt;
    TRect box{zone.left, rows.front(), zone.right, rows.back()};
    runs.ExtendToBlankColumns(box);
    if (box.Width() < kShortestOssia * space)
        return std::nullopt;

    TStaffLines ossia;
    ossia.isOssia = true;
    ossia.lineSpacing = rows[kOssiaLines - 1] - rows[kOssiaLines - 2];
    ossia.lineInk = kOssiaLineInk;
    TStaffSample sample{.lineCount = kOssiaLines, .spacing = ossia.lineSpacing};
    std::ranges::copy(rows, sample.rows.begin());
    ossia.samples = {sample, sample};
    ossia.SetLeft(box.left);
    ossia.SetRight(box.right);
    return ossia;
}

void InsertOssiaStaff(TPageState& page, int index, TStaffLines ossia)
{
    ossia.system = {.above = page.staves[index].system.above, .below = true};
    page.staves[index].system.above = true;
    page.InsertOssia(index, ossia);
    for (TLocMgrData& barline : page.locator->barlines.Items())
        barline.staff += barline.staff >= index ? 1 : 0;
    page.findings.AddBox("ossias", {ossia.left, ossia.First().Top(), ossia.right, ossia.First().Bottom()},
                         FindingColor::Red);
}

} // namespace

void RecognizeOssias(TPageState& page)
{
    if (!page.options.findOssias)
        return;
    for (int staff = 0; staff < page.StaffCount(); ++staff) {
        const int space = page.staves[staff].lineSpacing;
        int covered = 0;
        for (const TStaffZones& measure : ListMeasureZones(page, staff)) {
            if (measure.above.Center().x < covered)
                continue;
            if (const std::optional<TStaffLines> ossia = FindOssia(page.runs, measure.above, space)) {
                covered = ossia->right;
                InsertOssiaStaff(page, staff++, *ossia);
            }
        }
    }
    page.systems = BuildSystemList(page.staves);
}

} // namespace notavio
