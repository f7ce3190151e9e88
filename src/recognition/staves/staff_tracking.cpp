#include "recognition/staves/staff_tracking.h"

#include "recognition/staves/staff_fitting.h"
#include "recognition/staves/staff_trace.h"

#include <climits>

namespace notavio {
namespace {

constexpr int kMaxRounds = 5;

void ExtendAndCluster(const TPageState& page, TStaffTrace& trace, Side side)
{
    ExtendLineTraces(page, trace, side);
    ClusterLineEnds(page, trace, side);
}

void SettleEnd(const TPageState& page, TStaffTrace& trace, Side side, bool improve)
{
    for (int round = 0; round < kMaxRounds; ++round) {
        const int before = trace.Ends(side).main.x;
        if (!improve)
            ExtendLineTraces(page, trace, side);
        const bool reached = ReachStaveEnds(page, trace, side, improve);
        ClusterLineEnds(page, trace, side);
        if (reached || (side == Side::Left && trace.Ends(side).main.x == before))
            return;
    }
}

void TraceStaff(const TPageState& page, TStaffTrace& trace, int centre)
{
    NormalizeLineCount(trace);
    AddSupposedLines(page, trace, centre);
    ExtendAndCluster(page, trace, Side::Left);
    ExtendAndCluster(page, trace, Side::Right);
    NormalizeLineCount(trace);

    const bool leftReached = ReachStaveEnds(page, trace, Side::Left, false);
    ExtendAndCluster(page, trace, Side::Left);
    const bool rightReached = ReachStaveEnds(page, trace, Side::Right, false);
    ExtendAndCluster(page, trace, Side::Right);

    for (const auto& [side, reached] : {std::pair{Side::Left, leftReached}, std::pair{Side::Right, rightReached}}) {
        if (!reached)
            SettleEnd(page, trace, side, false);
        SettleEnd(page, trace, side, true);
    }
}

// Dense near the ends, where a page curls.
std::vector<int> SampleColumns(const TStaffTrace& trace, int left, int right)
{
    size_t pointCount = 0;
    for (const TLineTrace& line : trace.lines)
        pointCount = std::max(pointCount, line.points.size());
    const int perSide = std::clamp(static_cast<int>(pointCount / 2), 1, 4);

    std::vector<int> columns(2 * perSide + 1);
    for (int index = 0; index < perSide; ++index) {
        const int offset = index == 0 ? 0 : ((right - left) >> perSide) << (index - 1);
        columns[index] = left + offset;
        columns[2 * perSide - index] = right - offset;
    }
    columns[perSide] = (columns[perSide - 1] + columns[perSide + 1]) / 2;
    return columns;
}

TStaffLines SampleTrace(const TStaffTrace& trace)
{
    TStaffLines staff{.left = trace.leftEnds.MostAgreedColumn(),
                      .right = trace.rightEnds.MostAgreedColumn(),
                      .lineSpacing = trace.spacing};
    for (const int x : SampleColumns(trace, staff.left, staff.right)) {
        TStaffSample& sample = staff.samples.emplace_back(TStaffSample{x, trace.LineCount(), {}, trace.spacing});
        for (int index = 0; index < trace.LineCount(); ++index) {
            const TLineTrace& line = trace.lines[index];
            sample.rows[index] = x == staff.left    ? line.End(Side::Left).y
                                 : x == staff.right ? line.End(Side::Right).y
                                                    : line.RowAt(x);
        }
    }
    return staff;
}

bool HasImplausibleLines(const TPageState& page, const TStaffSample& sample)
{
    constexpr int kMaxHeight = 2000;
    const int minDistance = std::min((sample.spacing + 1) / 2, 2 * page.shortUnit);
    for (int line = 1; line < sample.lineCount; ++line) {
        if (sample.rows[line] - sample.rows[line - 1] < minDistance)
            return true;
    }
    return sample.Height() >= kMaxHeight;
}

// A black area holds long runs at any spacing.
bool IsDark(const TPageState& page, const std::vector<TStaffSample>& samples)
{
    int darkAreas = 0;
    int lightAreas = 0;
    for (size_t index = 1; index + 1 < samples.size(); ++index) {
        const TStaffSample& sample = samples[index];
        const TRect area{std::max(samples[index - 1].x, sample.x - sample.Height()), sample.Top(),
                         std::min(samples[index + 1].x, sample.x + sample.Height()), sample.Bottom()};
        ++(page.runs.CountInk(area) > area.Width() * area.Height() * 9 / 10 ? darkAreas : lightAreas);
    }
    return darkAreas > 0 && lightAreas <= 2;
}

std::optional<TStaffLines> StoreStaff(const TPageState& page, const TStaffTrace& trace)
{
    TStaffLines staff = SampleTrace(trace);
    if (staff.Width() < 2 * page.longUnit)
        return std::nullopt;
    FitStaffToInk(page, staff);
    MoveToPrintedEnds(page, staff);
    RefollowIfAstray(page, staff);
    if (staff.Width() < page.Width() >> 3 ||
        std::ranges::any_of(staff.samples, [&](const auto& sample) { return HasImplausibleLines(page, sample); }) ||
        IsDark(page, staff.samples) || CountLinesOnInk(page, staff) < staff.LineCount())
        return std::nullopt;
    return staff;
}

void RecordTrace(CFindings& findings, const TStaffTrace& trace)
{
    for (const TLineTrace& line : trace.lines) {
        for (size_t point = 1; point < line.points.size(); ++point)
            findings.AddLine("traces", line.points[point - 1], line.points[point], FindingColor::Teal);
    }
}

std::vector<TStaffLines> WalkLongRuns(TPageState& page, const TLongRunTable& table)
{
    for (const TLongRun& run : table.runs)
        page.findings.AddLine("runs", run.left, run.right, FindingColor::Pink);

    const int minStaffGap = page.longUnit - page.longUnit / 4;
    std::vector<TStaffLines> staves;
    int previousRow = -minStaffGap;
    for (int index = 0; index + 2 < std::ssize(table.runs); ++index) {
        if (table.runs[index].row - previousRow < minStaffGap)
            continue;
        std::optional<TStaffTrace> trace = FormStaff(page, table, index);
        if (!trace)
            continue;
        TraceStaff(page, *trace, table.centre);
        RecordTrace(page.findings, *trace);
        if (std::optional<TStaffLines> staff = StoreStaff(page, *trace)) {
            previousRow = staff->GetLinesAt(table.centre).Bottom();
            staves.push_back(*std::move(staff));
        }
    }
    return staves;
}

bool Covers(const TStaffLines& staff, TPoint point, int reach)
{
    const TStaffSample lines = staff.GetLinesAt(point.x);
    return point.x >= staff.left - reach && point.x <= staff.right + reach &&
           point.y >= lines.Top() - staff.lineSpacing && point.y <= lines.Bottom() + staff.lineSpacing;
}

// The staves that cross another column than the page's middle, apart from those that are known.
std::vector<TStaffLines> TrackMoreStaves(TPageState& page, int centre, const TLongRunTable& middle,
                                         const std::vector<TStaffLines>& known)
{
    TLongRunTable table = ScanLongRuns(page, centre);
    std::erase_if(table.runs, [&](const TLongRun& run) {
        return std::ranges::any_of(known, [&](const TStaffLines& staff) {
            return Covers(staff, {centre, run.row}, 2 * page.longUnit);
        });
    });
    FilterLongRuns(page, table);
    if (!known.empty() && middle.mainSpacing != 0) {
        table.minLineDistance = middle.minLineDistance;
        table.mainSpacing = middle.mainSpacing;
        table.smallSpacing = middle.smallSpacing;
    }
    return WalkLongRuns(page, table);
}

// Examples in footnotes, and ossias, which have a search of their own.
void DropSmallExamples(const TPageState& page, std::vector<TStaffLines>& staves)
{
    int smallestFullSize = INT_MAX;
    for (const TStaffLines& staff : staves) {
        if (staff.Width() >= page.Width() / 2)
            smallestFullSize = std::min(smallestFullSize, staff.lineSpacing);
    }
    if (smallestFullSize == INT_MAX)
        return;
    std::erase_if(staves, [&](const TStaffLines& staff) {
        return staff.Width() < page.Width() / 3 &&
               staff.lineSpacing < smallestFullSize - std::max(1, smallestFullSize / 12);
    });
}

// A short staff is part of the music, and not an ossia or an example in a footnote, if it is printed as large as the
// others and begins or ends where they do.
bool BelongsToMusic(const TPageState& page, const TStaffLines& staff, const std::vector<TStaffLines>& known)
{
    const auto isAlike = [&](const TStaffLines& other) {
        return std::abs(staff.lineSpacing - other.lineSpacing) <= std::max(1, other.lineSpacing / 12) &&
               std::min(std::abs(staff.left - other.left), std::abs(staff.right - other.right)) <= 2 * page.longUnit;
    };
    return known.empty() || staff.Width() >= page.Width() / 2 || std::ranges::any_of(known, isAlike);
}

// Staves on the same rows become one, which is cut again once the systems are known.
void JoinSideways(TStaffLines& staff, const TStaffLines& other)
{
    if (other.left <= staff.right && staff.left <= other.right)
        return;
    staff.samples.insert(staff.samples.end(), other.samples.begin(), other.samples.end());
    std::ranges::stable_sort(staff.samples, {}, &TStaffSample::x);
    staff.left = staff.First().x;
    staff.right = staff.Last().x;
}

void InsertInOrder(std::vector<TStaffLines>& staves, const TStaffLines& staff)
{
    const int clearance = staff.First().Height() + staff.lineSpacing;
    const auto next =
        std::ranges::find_if(staves, [&](const auto& other) { return staff.RowsBelow(other) < clearance; });
    if (next == staves.end() || staff.RowsBelow(*next) <= -clearance)
        staves.insert(next, staff);
    else if (std::abs(staff.RowsBelow(*next)) <= staff.lineSpacing / 2)
        JoinSideways(*next, staff);
}

} // namespace

std::vector<TStaffLines> TrackStaves(TPageState& page)
{
    TLongRunTable middle = ScanLongRuns(page, page.Width() / 2);
    FilterLongRuns(page, middle);
    std::vector<TStaffLines> staves = WalkLongRuns(page, middle);

    // So many long runs without one staff among them are a picture, and searching it further would take seconds.
    constexpr size_t kRunsOfAPicture = 100;
    if (staves.empty() && middle.runs.size() >= kRunsOfAPicture)
        return {};

    DropSmallExamples(page, staves);

    // A short system may not reach the middle of the page, and slurs or beams may hide a staff just there.
    constexpr int kOtherCentres[] = {6, 10, 4, 12, 2, 14}; // In sixteenths of the page's width.
    for (const int sixteenths : kOtherCentres) {
        for (const TStaffLines& staff : TrackMoreStaves(page, page.Width() * sixteenths / 16, middle, staves)) {
            if (BelongsToMusic(page, staff, staves))
                InsertInOrder(staves, staff);
        }
    }
    return staves;
}

} // namespace notavio
