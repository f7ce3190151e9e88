#include "recognition/staves/find_staves.h"

#include "recognition/staves/staff_builder.h"
#include "recognition/staves/staff_fitting.h"
#include "recognition/staves/staff_refinement.h"
#include "recognition/staves/staff_tracking.h"
#include "recognition/staves/systems.h"

namespace notavio {
namespace {

void LimitStaffCount(TPageState& page)
{
    constexpr int kMaxStaves = 36;
    if (page.StaffCount() <= kMaxStaves)
        return;
    page.staves.resize(kMaxStaves);
    page.warnings.push_back("This version recognize up to " + std::to_string(kMaxStaves) + " staves on page.");
}

void FindStaffLines(TPageState& page)
{
    page.staves = TrackStaves(page);
    LimitStaffCount(page);
    RefineStaves(page);
    GetSystems(page);
    DropBackwardSamples(page);
    for (TStaffLines& staff : page.staves)
        FitStaffToInk(page, staff);
    MeasureSkew(page);
    SplitSideBySideSystems(page);
}

bool IsEvenlySpaced(const TStaffLines& staff)
{
    const TStaffSample sample = staff.GetLinesAt((staff.left + staff.right) / 2);
    for (int line = 1; line < sample.lineCount; ++line) {
        if (std::abs(sample.rows[line] - sample.rows[line - 1] - staff.lineSpacing) > staff.lineSpacing / 4)
            return false;
    }
    return true;
}

// The staff builder loses a staff whose lines run on into the instrument's name, and takes a long beam for a sixth
// line. Tracking does neither, so its staff stands in wherever the builder has no sound one.
void RestoreOrdinaryStaves(TPageState& page)
{
    for (const TStaffLines& tracked : TrackStaves(page)) {
        const auto sharesRows = [&](const TStaffLines& built) {
            const int below = built.RowsBelow(tracked);
            return below <= tracked.First().Height() && -below <= built.First().Height();
        };
        const auto isSound = [&](const TStaffLines& built) {
            return sharesRows(built) && built.LineCount() >= tracked.LineCount() && IsEvenlySpaced(built);
        };
        if (std::ranges::any_of(page.staves, isSound))
            continue;
        std::erase_if(page.staves, sharesRows);
        const auto next =
            std::ranges::find_if(page.staves, [&](const auto& each) { return each.RowsBelow(tracked) > 0; });
        page.staves.insert(next, tracked);
    }
}

void BuildStavesAnyLineCount(TPageState& page)
{
    page.staves = BuildStaves(page);
    // Specks and letters can be chained into lines too. Fret numbers may hide much of a real line, but not of most.
    std::erase_if(page.staves,
                  [&](const auto& staff) { return 2 * CountLinesOnInk(page, staff) <= staff.LineCount(); });
    RestoreOrdinaryStaves(page);
    LimitStaffCount(page);
    MeasureSkew(page);
    GetSystems(page);
    DropBackwardSamples(page);
}

// Later stages divide by the distance between lines.
void KeepLinesApart(TStaffLines& staff)
{
    for (TStaffSample& sample : staff.samples) {
        for (int line = 1; line < sample.lineCount; ++line)
            sample.rows[line] = std::max(sample.rows[line], sample.rows[line - 1] + 1);
    }
}

void RecordStaff(CFindings& findings, const TStaffLines& staff)
{
    for (size_t index = 1; index < staff.samples.size(); ++index) {
        const TStaffSample& from = staff.samples[index - 1];
        const TStaffSample& to = staff.samples[index];
        for (int line = 0; line < from.lineCount; ++line)
            findings.AddLine("staves", {from.x, from.rows[line]}, {to.x, to.rows[line]}, FindingColor::Red);
    }
}

void RecordFindings(TPageState& page)
{
    for (int index = 0; index < page.StaffCount(); ++index) {
        const TStaffLines& staff = page.staves[index];
        RecordStaff(page.findings, staff);
        if (staff.rightEnd.below) {
            const TStaffLines& next = page.staves[index + 1];
            page.findings.AddLine("right-ends", {staff.right, staff.Last().Bottom()}, {next.right, next.Last().Top()},
                                  FindingColor::Green, staff.joinedThroughout ? "all" : "pair");
        }
    }
    for (const TRecogSystem& system : page.systems.systems)
        page.findings.AddBox("systems", system.box.Inflated(page.shortUnit, 3 * page.shortUnit), FindingColor::Blue,
                             std::to_string(system.StaffCount()) + " from staff " +
                                 std::to_string(system.staves[0].key));
}

} // namespace

bool FindStaves(TPageState& page)
{
    if (page.options.anyLineCount)
        BuildStavesAnyLineCount(page);
    else
        FindStaffLines(page);
    std::ranges::for_each(page.staves, KeepLinesApart);
    page.SetStaves(std::move(page.staves));
    RecordFindings(page);
    return !page.staves.empty();
}

} // namespace notavio
