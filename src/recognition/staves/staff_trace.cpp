// Following the lines of a staff outwards, one by one.
#include "recognition/staves/staff_trace.h"

#include <utility>

namespace notavio {
namespace {

constexpr int kFarRight = 32767;
constexpr int kMaxAddedPoints = 7;

// In 1024ths of a row per column.
int SlopeBetween(TPoint from, TPoint to)
{
    return to.x == from.x ? 0 : (to.y - from.y) * 1024 / (to.x - from.x);
}

TLineTrace SupposeLine(const TPageState& page, const TLineTrace& neighbour, int shift, int centre)
{
    TLineTrace line = neighbour;
    for (TPoint& point : line.points)
        point.y += shift;

    const int spacing = std::abs(shift);
    std::vector<TPoint>& points = line.points;
    const auto [highest, lowest] = std::ranges::minmax(points, {}, &TPoint::y);
    if (lowest.y - highest.y < page.shortUnit) {
        points[0].x = centre - 2 * spacing;
        points[1].x = centre - spacing;
        points[2].x = centre + spacing;
        points[3].x = centre + 2 * spacing;
    } else {
        points[0] = {points[1].x - page.shortUnit, points[1].y};
        points[3] = {points[2].x + page.shortUnit, points[2].y};
    }
    return line;
}

bool StepAlongRow(const TPageState& page, TPoint& end, int row, Side side)
{
    const int outward = Outward(side);
    const int minStep = page.resolution >> 6;
    const auto moveTo = [&](const TRun& run, int minLength) {
        if (run.Length() <= minLength || outward * (EndOf(run, side) - end.x) <= minStep)
            return false;
        end = {EndOf(run, side), row};
        return true;
    };
    const int reach = page.longUnit;
    return moveTo(InkRunAt(page, end.x - 2 * outward, row), minStep) ||
           moveTo(BridgedRunAt(page, end.x + outward * (reach / 8), row), reach / 2) ||
           moveTo(BridgedRunAt(page, end.x + outward * (reach / 2), row), reach / 2) ||
           moveTo(BridgedRunAt(page, end.x + outward * reach, row), reach);
}

TPoint FollowRows(const TPageState& page, TPoint end, Side side, int rowStep)
{
    const int rowCount = (page.resolution >> 5) - (page.resolution >> 7);
    for (int offset = 0, row = end.y; offset < rowCount; ++offset, row += rowStep) {
        while (StepAlongRow(page, end, row, side)) {
        }
    }
    return end;
}

// Where the line goes on beyond its end in about the direction that it has there.
std::optional<TPoint> ExtendTraceEnd(const TPageState& page, const TLineTrace& line, Side side)
{
    const TPoint end = line.End(side);
    const int lineSlope = SlopeBetween(line.NextToEnd(side), end);
    const auto keepsDirection = [&](TPoint point) {
        const int distance = std::abs(point.x - end.x);
        const int tolerance = distance > 2 * page.longUnit ? 63 : 15;
        return distance > page.shortUnit && std::abs(SlopeBetween(end, point) - lineSlope) < tolerance;
    };

    const TPoint up = FollowRows(page, end, side, -1);
    const TPoint down = FollowRows(page, end, side, 1);
    const int upLead = Outward(side) * (up.x - down.x);
    if (keepsDirection(up) && upLead > 0)
        return up;
    if (keepsDirection(down) && (upLead < 0 || keepsDirection(up)))
        return down;
    return std::nullopt;
}

void MoveLeftEnd(const TPageState& page, TLineTrace& line, TPoint end)
{
    const TPoint first = line.points[0];
    const TPoint second = line.points[1];
    const int slope = SlopeBetween(first, second);
    const int newSlope = (first.y - end.y) * 1024 / std::max(1, second.x - end.x);
    const bool isFar = first.x - end.x > page.longUnit;
    if (isFar && line.addedLeft < kMaxAddedPoints && std::abs(slope - newSlope) < std::abs(slope)) {
        line.points.insert(line.points.begin(), end);
        ++line.addedLeft;
    } else {
        line.points.front() = end;
    }
}

void MoveRightEnd(const TPageState& page, TLineTrace& line, TPoint end)
{
    if (end.x - line.points.back().x >= page.shortUnit && line.addedRight < kMaxAddedPoints) {
        line.points.push_back(end);
        ++line.addedRight;
    } else {
        line.points.back() = end;
    }
}

} // namespace

int TLineTrace::RowAt(int x) const
{
    if (x <= points.front().x)
        return points.front().y;
    for (size_t index = 1; index < points.size(); ++index) {
        const TPoint before = points[index - 1];
        if (x <= points[index].x)
            return before.y + Scale(points[index].y - before.y, x - before.x, points[index].x - before.x);
    }
    return points.back().y;
}

void TLineTrace::DropAddedPoints(Side side)
{
    for (; side == Side::Left && addedLeft > 0; --addedLeft)
        points.erase(points.begin());
    for (; side == Side::Right && addedRight > 0; --addedRight)
        points.pop_back();
}

void ClusterLineEnds(const TPageState& page, TStaffTrace& trace, Side side)
{
    const int tolerance = (page.shortUnit + 1) / 2 + 1;
    const TEndCluster none{side == Side::Left ? kFarRight : 0};
    auto& [main, second] = trace.Ends(side) = {none, none};
    for (int line = 0; line < trace.LineCount(); ++line) {
        const int x = trace.lines[line].End(side).x;
        if (std::abs(x - main.x) < tolerance)
            main = {main.x, main.lineCount + 1, line};
        else if (std::abs(x - second.x) < tolerance)
            second = {second.x, second.lineCount + 1, line};
        else if (Outward(side) * (x - main.x) > tolerance)
            second = std::exchange(main, {x, 1, line});
        else if (Outward(side) * (x - second.x) > tolerance)
            second = {x, 1, line};
    }
}

void NormalizeLineCount(TStaffTrace& trace)
{
    std::vector<TLineTrace>& lines = trace.lines;
    const auto dropFirst = [&] {
        lines.erase(lines.begin());
        for (TLineEnds* ends : {&trace.leftEnds, &trace.rightEnds}) {
            --ends->main.line;
            --ends->second.line;
        }
    };
    while (trace.LineCount() > TStaffTrace::kStaffLines) {
        const int firstLead = lines.front().Length() - lines.back().Length();
        if (firstLead >= 0)
            lines.pop_back();
        if (firstLead < 0 || (firstLead == 0 && trace.LineCount() > TStaffTrace::kStaffLines + 1))
            dropFirst();
    }
}

void AddSupposedLines(const TPageState& page, TStaffTrace& trace, int centre)
{
    constexpr int kWantedLines = TStaffTrace::kStaffLines + 2;
    std::vector<TLineTrace>& lines = trace.lines;
    for (int before = 0; before < trace.LineCount() && trace.LineCount() < kWantedLines;) {
        before = trace.LineCount();
        if (lines.front().points[1].y - trace.spacing > page.shortUnit)
            lines.insert(lines.begin(), SupposeLine(page, lines.front(), -trace.spacing, centre));
        if (trace.LineCount() < kWantedLines &&
            lines.back().points[1].y + trace.spacing < page.Height() - page.shortUnit)
            lines.push_back(SupposeLine(page, lines.back(), trace.spacing, centre));
    }
}

void ExtendLineTraces(const TPageState& page, TStaffTrace& trace, Side side)
{
    constexpr int kMaxSteps = 9;
    const int pageMargin = (page.resolution >> 6) + (page.resolution >> 7);
    for (TLineTrace& line : trace.lines) {
        for (int step = 0; step < kMaxSteps && line.End(side).x > pageMargin; ++step) {
            const std::optional<TPoint> end = ExtendTraceEnd(page, line, side);
            if (!end)
                break;
            if (side == Side::Left)
                MoveLeftEnd(page, line, *end);
            else
                MoveRightEnd(page, line, *end);
        }
    }
}

} // namespace notavio
