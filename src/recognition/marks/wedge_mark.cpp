// An accent is followed from anywhere on it to its tip, and from there back along each of its two strokes.

#include "recognition/marks/mark_detectors.h"

namespace notavio {
namespace {

using TSections = std::vector<TRun>; // a stroke's column runs, from the tip leftwards

class CWedgeTracer {
public:
    CWedgeTracer(const TMarkSearch& search, const TRect& area)
        : m_runs(search.runs), m_headWidth(search.headWidth), m_area(area), m_widest(2 * area.Width())
    {
    }

    std::optional<TRect> Trace(const TRun& start) const
    {
        if (m_runs.FindRowRun(m_area.Center().x, start.start).Length() > m_widest)
            return std::nullopt;
        const TPoint tip = FindTip(start);
        TSections upper = WalkBack(tip, Heading::Up);
        TSections lower = WalkBack(tip, Heading::Down);
        const auto [shorter, longer] = std::minmax({upper.size(), lower.size()});
        const int length = static_cast<int>(shorter) / 2 * 2;
        if (longer > 2 * shorter || std::ssize(upper) > m_widest || std::ssize(lower) > m_widest || !Fits(tip, length))
            return std::nullopt;

        upper.resize(length);
        lower.resize(length);
        const auto isStraight = [&](const TSections& stroke) {
            return 4 * CountSectionsOnLine(stroke, tip.y) >= 3 * length;
        };
        if (!OpensSteadily(upper, lower) || !isStraight(upper) || !isStraight(lower))
            return std::nullopt;
        return TRect{tip.x - length, upper.back().start, tip.x, lower.back().end};
    }

private:
    // Of the rows from `first` to `last`, the one whose run through x reaches farthest that way; the first on a tie.
    int RowReachingFarthest(int x, int first, int last, int direction) const
    {
        int bestRow = first;
        int bestReach = 0;
        for (int row = first, step = last < first ? -1 : 1; row != last + step; row += step) {
            const TRun run = m_runs.FindRowRun(x, row);
            const int reach = direction > 0 ? run.end - x : x - run.start;
            if (run.ink && run.Length() < 2 * m_area.Height() && reach > bestReach) {
                bestRow = row;
                bestReach = reach;
            }
        }
        return bestRow;
    }

    TPoint FindTip(const TRun& start) const
    {
        int row = (start.start + start.end) / 2;
        TPoint tip{m_area.Center().x, row};
        for (int x = tip.x;; ++x) {
            const TRun section = m_runs.FindColumnRun(x, row);
            if (!section.ink || m_runs.FindRowRun(x, row).Length() > m_widest)
                return tip;
            tip = {x, (section.start + section.end) / 2};
            const int highest = RowReachingFarthest(x, section.start, section.end, 1);
            const int lowest = RowReachingFarthest(x, section.end, section.start, 1);
            row = std::abs(highest - tip.y) <= std::abs(lowest - tip.y) ? highest : lowest;
        }
    }

    // Keeps to the upper or the lower half of the ink, and so takes that stroke where the two part.
    TSections WalkBack(TPoint tip, Heading side) const
    {
        TSections sections;
        TRun last{tip.y, tip.y};
        for (int x = tip.x; std::ssize(sections) <= m_widest; --x) {
            const int outer = side == Heading::Up ? last.start : std::max(last.start, last.end - 1);
            last = m_runs.FindColumnRun(x, RowReachingFarthest(x, outer, (last.start + last.end) / 2, -1));
            if (!last.ink || last.Length() >= m_area.Height() / 2)
                break;
            sections.push_back(last);
        }
        return sections;
    }

    bool Fits(TPoint tip, int length) const
    {
        const int middle = tip.x - length / 2;
        return length >= std::max(2, m_headWidth - m_headWidth / 4) && length <= 3 * m_headWidth &&
               middle >= m_area.left && middle <= m_area.right;
    }

    static bool OpensSteadily(const TSections& upper, const TSections& lower)
    {
        constexpr TSpreadWeights kUpperWeights{12, 2, 14};
        constexpr TSpreadWeights kLowerWeights{11, 2, 12};
        const int length = std::ssize(upper);
        int upperScore = 0;
        int lowerScore = 0;
        for (int index = 0; index + 1 < length; ++index) {
            upperScore += kUpperWeights.Score(upper[index].start - upper[index + 1].start);
            lowerScore += kLowerWeights.Score(lower[index + 1].end - lower[index].end);
        }
        const int half = length / 2;
        return upper.front().start > upper[half].start && upper[half].start > upper.back().start &&
               lower.front().end < lower[half].end && lower[half].end < lower.back().end &&
               upper.back().end < lower.back().start && std::min(upperScore, lowerScore) > 3 * length;
    }

    const CRunLengthImage& m_runs;
    const int m_headWidth;
    const TRect m_area;
    const int m_widest;
};

} // namespace

std::optional<TRect> FindWedgeMark(const TMarkSearch& search, const TRect& area)
{
    const CWedgeTracer tracer(search, area);
    for (const TRun& run : ListCandidateRuns(search.runs, area))
        if (const std::optional<TRect> wedge = run.end <= area.bottom + search.size ? tracer.Trace(run) : std::nullopt)
            return wedge;
    return std::nullopt;
}

} // namespace notavio
