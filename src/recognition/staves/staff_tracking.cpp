#include "recognition/staves/staff_tracking.h"

#include "recognition/staves/staff_trace.h"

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

bool IsAcceptable(const TPageState& page, const TStaffLines& staff)
{
    return staff.Width() >= page.Width() >> 3 &&
           std::ranges::none_of(staff.samples, [&](const auto& sample) { return HasImplausibleLines(page, sample); }) &&
           !IsDark(page, staff.samples);
}

std::vector<TStaffLines> WalkLongRuns(TPageState& page, const TLongRunTable& table)
{
    const int minStaffGap = page.longUnit - page.longUnit / 4;
    std::vector<TStaffLines> staves;
    int previousRow = 0;
    for (int index = 0; index + 2 < std::ssize(table.runs); ++index) {
        if (table.runs[index].row - previousRow < minStaffGap)
            continue;
        std::optional<TStaffTrace> trace = FormStaff(page, table, index);
        if (!trace)
            continue;
        TraceStaff(page, *trace, table.centre);
        for (const TLineTrace& line : trace->lines) {
            for (size_t point = 1; point < line.points.size(); ++point)
                page.findings.AddLine("traces", line.points[point - 1], line.points[point], FindingColor::Teal);
        }
        if (TStaffLines staff = SampleTrace(*trace); IsAcceptable(page, staff)) {
            staves.push_back(std::move(staff));
            index += trace->runsUsed - 1;
        }
        previousRow = table.runs[index].row;
    }
    return staves;
}

} // namespace

std::vector<TStaffLines> TrackStaves(TPageState& page)
{
    TLongRunTable table = ScanLongRuns(page, page.Width() / 2);
    FilterLongRuns(page, table);
    for (const TLongRun& run : table.runs)
        page.findings.AddLine("runs", run.left, run.right, FindingColor::Pink);
    return WalkLongRuns(page, table);
}

} // namespace notavio
