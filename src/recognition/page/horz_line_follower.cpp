#include "recognition/page/horz_line_follower.h"

#include "recognition/notes/stave_params.h"
#include "recognition/page/run_length_image.h"
#include "recognition/page/staff_lines.h"

#include <algorithm>

namespace notavio {
namespace {

constexpr double kAcceptedScore = 0.875;
constexpr double kAcceptedBody = 0.2;

} // namespace

void CHorzLineFollower::SetProbe(const TRect& probe)
{
    m_probe = probe;
    const int lines = std::max(m_staff.LineCount(), 1);
    m_tolerance = static_cast<int>(2.5 * m_staff.lineInk / lines);
}

bool CHorzLineFollower::IsBelowStaff() const
{
    if (m_staff.LineCount() < 1)
        return false;
    const int cx = (m_probe.left + m_probe.right) / 2;
    if (cx < m_staff.left || cx > m_staff.right)
        return false;
    return m_probe.top > m_staff.GetLinesAt(cx).Bottom();
}

double CHorzLineFollower::MeasureBody()
{
    const int cx = (m_probe.left + m_probe.right) / 2;
    const int row = m_probe.bottom - 1;
    TRun ink = m_image.FindColumnRun(cx, row);
    if (!ink.ink) {
        const bool above = row - ink.start < ink.end - row;
        const int next = above ? ink.start - 1 : ink.end;
        if (next < 0 || next >= m_image.Height())
            return 0;
        ink = m_image.FindColumnRun(cx, next);
        if (!ink.ink)
            return 0;
    }

    m_measured = {cx, ink.start, cx + 1, ink.end};
    int longestRow = ink.start;
    int longest = 0;
    for (int y = ink.start; y < ink.end; ++y) {
        const TRun run = m_image.FindRowRun(cx, y);
        m_measured.left = std::min(m_measured.left, run.start);
        m_measured.right = std::max(m_measured.right, run.end);
        if (run.Length() > longest) {
            longest = run.Length();
            longestRow = y;
        }
    }
    int count = 0;
    for (int x = m_measured.left; x < m_measured.right; ++x) {
        const TRun run = m_image.FindColumnRun(x, longestRow);
        if (run.ink && run.Length() <= m_tolerance && run.end - m_measured.top <= m_tolerance &&
            m_measured.bottom - run.start <= m_tolerance)
            ++count;
    }
    return std::min(1.0, double(count) / std::max(4 * m_staff.lineSpacing, 1));
}

// Looks at what lies beyond an end of the line: a tick that rises from it, or the line itself beyond a break.
double CHorzLineFollower::ExtendEnd(int& column, EndState& state, int direction)
{
    const int middleRow = (m_accepted.top + m_accepted.bottom) / 2;
    const int middleColumn = (m_accepted.left + m_accepted.right) / 2;
    const TRun line = m_image.FindRowRun(middleColumn, middleRow);
    if (!line.ink)
        return 0;
    const int gapStart = direction > 0 ? line.end : line.start - 1;
    if (gapStart < 0 || gapStart >= m_image.Width() || m_image.IsInk(gapStart, middleRow))
        return 0;
    const TRun gap = m_image.FindRowRun(gapStart, middleRow);
    const int farSide = direction > 0 ? gap.end : gap.start - 1;

    const int start = column;
    int x = column;
    int follow = middleRow;
    int highest = middleRow;
    int lowest = middleRow;
    for (; direction > 0 ? x <= farSide : x >= farSide; x += direction) {
        const TRun run = m_image.FindColumnRun(x, follow);
        if (!run.ink)
            break;
        highest = std::min(highest, run.start);
        lowest = std::max(lowest, run.end - 1);
        follow = (run.start + run.end) / 2;
    }
    if (lowest >= m_measured.bottom)
        return 0;
    if (x == start) {
        state = EndState::Ends;
        return 1;
    }
    x -= direction;
    const int span = lowest - highest;
    const bool reachedFar = direction > 0 ? x >= farSide : x <= farSide;
    const auto take = [&](EndState reached) {
        state = reached;
        m_measured.top = std::min(m_measured.top, highest);
        m_measured.bottom = std::max(m_measured.bottom, lowest + 1);
        column = direction > 0 ? x + 1 : x;
        return 1.0;
    };
    if (reachedFar && highest < middleRow && lowest + m_tolerance >= middleRow && span > m_tolerance)
        return take(EndState::GoesOn);
    if (std::abs(x - start) < m_tolerance && span > m_tolerance)
        return take(EndState::Short);
    return 0;
}

double CHorzLineFollower::Score(bool bodyOnly)
{
    const double body = MeasureBody();
    m_accepted = m_measured;
    if (bodyOnly) {
        m_leftState = m_rightState = EndState::Ends;
        return body;
    }
    int left = m_measured.left;
    int right = m_measured.right - 1;
    const double leftScore = ExtendEnd(left, m_leftState, -1);
    const double rightScore = ExtendEnd(right, m_rightState, 1);
    m_measured.left = std::min(m_measured.left, left);
    m_measured.right = std::max(m_measured.right, right);
    return (leftScore + rightScore) * 0.25 + body * 0.5;
}

bool CHorzLineFollower::TryAt(const TRect& probe, bool extendLeft, bool extendRight)
{
    SetProbe(probe);
    if (!IsBelowStaff() || Score(false) < kAcceptedScore)
        return false;
    const EndState right = m_rightState;
    if (extendLeft && m_leftState == EndState::GoesOn)
        Continue(-1);
    if (extendRight && right == EndState::GoesOn)
        Continue(1);
    return true;
}

bool CHorzLineFollower::TryBody(const TRect& probe)
{
    SetProbe(probe);
    if (!IsBelowStaff() || Score(true) < kAcceptedBody)
        return false;
    m_accepted = m_measured;
    return true;
}

void CHorzLineFollower::Continue(int direction)
{
    const int x = direction < 0 ? m_measured.left - 1 : m_measured.right;
    const TRun run = m_image.FindRowRun(x, (m_accepted.top + m_accepted.bottom) / 2);
    if (!run.ink)
        return;
    const TRect oldAccepted = m_accepted;
    const TRect oldMeasured = m_measured;
    const TRect probe{run.start, oldMeasured.top, run.end, oldMeasured.bottom};
    if (!TryAt(probe, direction<0, direction> 0) && !TryBody(probe)) {
        m_accepted = oldAccepted;
        m_measured = oldMeasured;
        return;
    }
    m_gaps.push_back(direction > 0 ? (m_measured.left + oldMeasured.right) / 2
                                   : (m_measured.right + oldMeasured.left) / 2);
    m_measured = m_measured.United(oldMeasured);
}

bool CHorzLineFollower::Follow(const TRect& probe)
{
    if (!TryAt(probe, true, true))
        return false;
    return m_leftState != EndState::Ends || m_rightState != EndState::Ends || !m_gaps.empty();
}

CPedalLineCheck::CPedalLineCheck(const CRunLengthImage& image, const TStaveParams& params)
    : m_image(image), m_staff(params.staff)
{
}

bool CPedalLineCheck::Check(TRect& rect, std::vector<int>& steps)
{
    if (!m_staff)
        return false;
    CHorzLineFollower follower(m_image, *m_staff);
    if (!follower.Follow(rect))
        return false;
    rect = follower.Measured();
    steps = follower.Gaps();
    return true;
}

} // namespace notavio
