#include "recognition/marks/wavy_mark.h"

#include "recognition/page/staff_lines.h"

namespace notavio {
namespace {

// In staff spaces.
constexpr double kFarthest = 2.7;
constexpr double kWidest = 2.5;
constexpr double kTallest = 2.1;
constexpr double kRoughness = 0.05;

constexpr double kLeastScore = 0.89;

} // namespace

std::optional<TWavyMark> CWavyMarkTracer::Trace(TPoint start, Heading heading) const
{
    const int reach = static_cast<int>(kFarthest * m_staff.lineSpacing);
    const auto beyond = [heading](TRun run) { return heading == Heading::Up ? run.start - 1 : run.end; };
    for (int row = start.y + static_cast<int>(heading);;) {
        TRun run = m_runs.FindColumnRun(start.x, row);
        if (run.ink)
            run = m_runs.FindColumnRun(start.x, beyond(run));
        row = beyond(run);
        run = m_runs.FindColumnRun(start.x, row);
        if (!run.ink || std::abs(row - start.y) > reach)
            return std::nullopt;

        if (std::optional<TBlot> blot = Grow(start.x, run)) {
            const bool hasStroke = RemoveStroke(*blot);
            const bool isFlat = hasStroke || 3 * blot->box.Height() <= 2 * blot->box.Width();
            if (isFlat && ScoreZigzag(blot->outline, m_staff.lineSpacing) >= kLeastScore)
                return TWavyMark{blot->box, hasStroke};
        }
    }
}

std::optional<CWavyMarkTracer::TBlot> CWavyMarkTracer::Grow(int x, TRun start) const
{
    TBlot blot{{x, start.start, x + 1, start.end}, {start}};
    if (!Extend(blot, -1) || !Extend(blot, 1) || blot.box.Width() <= m_staff.lineSpacing)
        return std::nullopt;
    return blot;
}

// False when the blot grows too large.
bool CWavyMarkTracer::Extend(TBlot& blot, int step) const
{
    while (blot.box.Width() - 1 <= kWidest * m_staff.lineSpacing &&
           blot.box.Height() <= kTallest * m_staff.lineSpacing) {
        const int x = step < 0 ? blot.box.left - 1 : blot.box.right;
        const TRun last = step < 0 ? blot.outline.front() : blot.outline.back();
        TRun run = m_runs.FindColumnRun(x, (last.start + last.end) / 2);
        if (!run.ink && run.start > last.start)
            run = m_runs.FindColumnRun(x, run.start - 1);
        else if (!run.ink && run.end < last.end)
            run = m_runs.FindColumnRun(x, run.end);
        if (!run.ink || IsStaffLineRun(x, run))
            return true;
        blot.outline.insert(step < 0 ? blot.outline.begin() : blot.outline.end(), run);
        blot.box = blot.box.United({x, run.start, x + 1, run.end});
    }
    return false;
}

bool CWavyMarkTracer::IsStaffLineRun(int x, TRun run) const
{
    if (run.Length() > m_staff.lineInk / m_staff.LineCount() + static_cast<int>(kRoughness * m_staff.lineSpacing))
        return false;
    const TStaffSample lines = m_staff.GetLinesAt(x);
    return std::any_of(lines.rows.begin(), lines.rows.begin() + lines.lineCount,
                       [run](int row) { return run.start <= row && row < run.end; });
}

// Levels the outline where a stroke near the middle spans the blot's whole height; false when there is none.
bool CWavyMarkTracer::RemoveStroke(TBlot& blot)
{
    TOutline& outline = blot.outline;
    const TRect& box = blot.box;
    const int tolerance = static_cast<int>(kRoughness * box.Height());
    const auto from = outline.begin() + static_cast<int>(0.35 * box.Width());
    const auto to = outline.begin() + static_cast<int>(0.6 * box.Width());
    const auto stroke = std::find_if(from, to, [&](TRun run) { return run.Length() >= box.Height() - tolerance; });
    if (stroke == to)
        return false;

    // Down the stroke's flanks, to where the zigzag's own edges take over.
    const auto touches = [&](TRun run) { return run.start == box.top || run.end == box.bottom; };
    auto left = stroke;
    while (left != outline.begin() && (touches(left[-1]) || left[-1].start >= left->start))
        --left;
    while (left < stroke && left->start == left[1].start && !touches(left[1]))
        ++left;
    auto right = stroke;
    while (right + 1 != outline.end() && (touches(right[1]) || right[1].end <= right->end))
        ++right;
    while (right > stroke && right->end == right[-1].end && !touches(right[-1]))
        --right;

    if (left < right)
        std::fill(left + 1, right, TRun{(left->start + right->start) / 2, (left->end + right->end) / 2, true});
    return true;
}

} // namespace notavio
