// The braces and brackets that join staves at their left ends. A bracket is a straight stroke beside the opening
// barline; a brace curves, so its columns hold every amount of ink between none and most.

#include "recognition/barlines/barline_steps.h"
#include "recognition/barlines/stroke_profiles.h"
#include "recognition/page/profile_analysis.h"

#include <cmath>

namespace notavio {
namespace {

constexpr std::size_t kMostStrokes = 4;

// The limits for a line and for a parabola fitted to "how many columns hold at least k pixels".
struct TCurveLimits {
    float steepestLine;
    float flattestParabola;
    float widestParabola;
};
constexpr TCurveLimits kBraceLimits{-0.55F, -0.2F, 30};
constexpr TCurveLimits kBracketLimits{-0.5F, -0.12F, 40};

// The columns left of a staff or gap, with the strokes in them.
class CMargin {
public:
    CMargin(const TPageState& page, const TRect& band)
        : m_unit(page.shortUnit), m_height(band.Height()), m_columns(page.runs.ColumnProjection(band))
    {
    }

    std::vector<TColumnRun> TallStrokes() const { return ScanStrokeRuns(m_height - (m_height + 4) / 8); }

    bool HasCurvedStroke(const TCurveLimits& limitsWhenTall) const
    {
        const auto any = [this](const std::vector<TColumnRun>& strokes, const TCurveLimits& limits) {
            return std::ranges::any_of(strokes, [&](TColumnRun stroke) { return IsCurved(stroke, limits); });
        };
        return any(TallStrokes(), limitsWhenTall) || any(ScanStrokeRuns((m_height + 2) / 4), kBracketLimits);
    }

private:
    // From right to left, each stroke with its flanks down to the lightest column on either side.
    std::vector<TColumnRun> ScanStrokeRuns(int threshold) const
    {
        std::vector<TColumnRun> strokes;
        for (int x = m_columns.End() - 1; x >= m_columns.origin && strokes.size() < kMostStrokes; --x) {
            if (m_columns.At(x) < std::max(threshold, 1))
                continue;
            TColumnRun stroke{x, x + 1};
            while (m_columns.At(stroke.left - 1) >= std::max(threshold, 1) || Descends(stroke.left, -1))
                --stroke.left;
            while (Descends(stroke.right - 1, 1))
                ++stroke.right;
            strokes.push_back(stroke);
            x = stroke.left;
        }
        return strokes;
    }

    bool Descends(int x, int step) const
    {
        return m_columns.At(x + step) > 0 && m_columns.At(x + step) < m_columns.At(x);
    }

    bool IsCurved(TColumnRun stroke, const TCurveLimits& limits) const
    {
        const std::vector<int> widths = CumulativeProfileHistogram(m_columns, m_height, stroke.left, stroke.right);
        const int fewestPoints = m_height / 4;
        const TCurveFit line = FitLine(widths, m_unit);
        constexpr float kFlattestLine = -0.03F, kMostLineError = 8;
        if (line.pointCount > fewestPoints && line.b > limits.steepestLine && line.b < kFlattestLine &&
            line.residual + std::abs(line.c - widths[1]) < kMostLineError)
            return true;

        const TCurveFit curve = FitParabola(widths, m_unit);
        constexpr float kMostBend = 0.05F, kSteepestParabola = -1.2F, kNarrowestParabola = 10;
        return curve.pointCount > fewestPoints && curve.residual < line.residual && curve.a > 0 &&
               curve.a < kMostBend && curve.b > kSteepestParabola && curve.b < limits.flattestParabola &&
               curve.c > kNarrowestParabola && curve.c < limits.widestParabola;
    }

    int m_unit;
    int m_height;
    TProfile m_columns;
};

CMargin StaffMargin(const TPageState& page, const TStaffLines& staff)
{
    const TStaffSample& start = staff.First();
    return {page, {start.x - start.Height(), start.Top(), start.x + page.shortUnit, start.Bottom()}};
}

CMargin GapMargin(const TPageState& page, const TStaffSample& upper, const TStaffSample& lower)
{
    const int x = std::max(upper.x, lower.x);
    return {page,
            {x - std::max(upper.Height(), lower.Height()), upper.Bottom() + page.shortUnit, x + page.shortUnit,
             lower.Top() - page.shortUnit}};
}

bool HasBracket(const TPageState& page, const TStaffLines& upper, const TStaffLines& lower)
{
    const std::vector<TColumnRun> strokes = StaffMargin(page, lower).TallStrokes();
    if (strokes.empty())
        return false;
    const int widest = (std::max(upper.First().Height(), lower.First().Height()) + 2) / 4;
    const auto isAtStart = [&](int x) {
        return std::min(std::abs(x - upper.left), std::abs(x - lower.left)) <= page.shortUnit;
    };
    const TColumnRun& nearest = strokes.front();
    if (!isAtStart(nearest.left) && !isAtStart(nearest.right))
        return nearest.right < std::min(upper.left, lower.left) && nearest.Width() <= widest;
    return strokes.size() > 1 && nearest.left - strokes[1].right <= widest && strokes[1].Width() <= widest;
}

bool HasBrace(const TPageState& page, const TStaffLines& upper, const TStaffLines& lower)
{
    return StaffMargin(page, upper).HasCurvedStroke(kBraceLimits) &&
           StaffMargin(page, lower).HasCurvedStroke(kBraceLimits) &&
           GapMargin(page, upper.First(), lower.First()).HasCurvedStroke(kBracketLimits);
}

} // namespace

void FindStaffBrackets(TPageState& page)
{
    for (int index = 1; index < page.StaffCount(); ++index) {
        TStaffLines& upper = page.staves[index - 1];
        TStaffLines& lower = page.staves[index];
        if (!lower.system.above)
            continue;
        upper.bracket.below = lower.bracket.above = HasBracket(page, upper, lower);
        upper.brace.below = lower.brace.above = HasBrace(page, upper, lower);
    }
}

} // namespace notavio
