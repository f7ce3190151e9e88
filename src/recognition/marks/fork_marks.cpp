// A marcato and a fermata are both forks: followed from anywhere on them to the tip, they come back in two branches.

#include "recognition/marks/mark_detectors.h"
#include "recognition/page/convex_blob.h"

namespace notavio {
namespace {

using TSections = std::vector<TRun>; // a branch's row runs, from the tip on

struct TFork {
    TPoint tip;
    int tipWidth = 0;
    TSections left;
    TSections right;
    TRect box;

    int Length() const { return std::ssize(left); }

    // Whether the branches mostly lie about equally far from that column.
    bool IsBalancedAbout(int x) const
    {
        int count = 0;
        for (int index = 0; index < Length(); ++index) {
            const int toLeft = x - left[index].start;
            const int toRight = right[index].end - x;
            count += 2 * toRight > toLeft && 2 * toLeft > toRight;
        }
        return count > Length() / 2;
    }

    bool SpreadsSteadily() const
    {
        constexpr TSpreadWeights kWeights{8, 1, 10};
        int leftScore = 0;
        int rightScore = 0;
        for (int index = 0; index + 1 < Length(); ++index) {
            leftScore += kWeights.Score(left[index].start - left[index + 1].start);
            rightScore += kWeights.Score(right[index + 1].end - right[index].end);
        }
        return std::min(leftScore, rightScore) >= 2 * Length();
    }

    // Otherwise both walks have followed one solid stroke for most of the way.
    bool HasTwoBranches() const { return 10 * (Length() - SharedLength()) >= 3 * Length(); }

    int SharedLength() const
    {
        return static_cast<int>(std::ranges::mismatch(left, right, {}, &TRun::start, &TRun::start).in1 - left.begin());
    }

    bool HasBranchesOfOneThickness() const
    {
        int leftInk = 0;
        int rightInk = 0;
        for (int index = SharedLength(); index < Length(); ++index) {
            leftInk += left[index].Length();
            rightInk += right[index].Length();
        }
        return leftInk <= 2 * rightInk && rightInk <= 2 * leftInk;
    }
};

class CForkTracer {
public:
    CForkTracer(const TMarkSearch& search, const TRect& area, Heading tip)
        : m_runs(search.runs), m_headWidth(search.headWidth), m_area(area), m_outward(static_cast<int>(tip))
    {
    }

    // What the marks have in common is tested here.
    std::optional<TFork> Trace(const TRun& start) const
    {
        std::optional<TFork> fork = FindTip(start);
        if (!fork)
            return std::nullopt;
        fork->left = WalkBack(fork->tip, -1);
        fork->right = WalkBack(fork->tip, 1);
        const auto [shorter, longer] = std::minmax({std::ssize(fork->left), std::ssize(fork->right)});
        const int length = static_cast<int>(shorter) / 2 * 2;
        if (length < 2 || longer > m_area.Height() || 3 * shorter < 2 * longer)
            return std::nullopt;

        fork->left.resize(length);
        fork->right.resize(length);
        const TPoint tip = fork->tip;
        fork->box =
            TRect{fork->left.back().start, tip.y, fork->right.back().end, tip.y - m_outward * length}.Normalized();
        const int middleRow = fork->box.Center().y;
        const bool isInPlace =
            fork->box.left < tip.x && tip.x < fork->box.right && middleRow >= m_area.top && middleRow <= m_area.bottom;
        return isInPlace && fork->SpreadsSteadily() && fork->HasTwoBranches() ? fork : std::nullopt;
    }

private:
    // Of the columns from `first` to `last`, the one whose run through the row reaches farthest that way; on a tie the
    // one nearest to `preferred`.
    int ColumnReachingFarthest(int first, int last, int preferred, int row, int direction) const
    {
        const auto reach = [&](int x) {
            const TRun run = m_runs.FindColumnRun(x, row);
            const bool counts = run.ink && run.Length() < 3 * m_headWidth;
            return std::pair(!counts ? -1 : direction > 0 ? run.end - row : row - run.start, -std::abs(x - preferred));
        };
        int best = first;
        for (int x = first + 1; x <= last; ++x)
            if (reach(x) > reach(best))
                best = x;
        return best;
    }

    std::optional<TFork> FindTip(const TRun& start) const
    {
        // A staff line may run over the tip.
        int row = m_outward > 0 ? start.end - 1 : start.start;
        TRun section = m_runs.FindRowRun(m_area.Center().x, row);
        while (section.ink && section.Length() >= 3 * m_headWidth)
            section = m_runs.FindRowRun(m_area.Center().x, row -= m_outward);
        if (!section.ink)
            return std::nullopt;

        for (;; row += m_outward) {
            const int middle = (section.start + section.end) / 2;
            const int x = ColumnReachingFarthest(section.start, section.end - 1, middle, row, m_outward);
            const TRun next = m_runs.FindRowRun(x, row + m_outward);
            if (!next.ink || next.Length() > 3 * m_headWidth) {
                const bool isOverChord = middle >= m_area.left && middle <= m_area.right;
                return isOverChord ? std::optional(TFork{{middle, row}, section.Length()}) : std::nullopt;
            }
            section = next;
        }
    }

    // Keeps to the left or the right third of the ink, and so takes that branch where the two part.
    TSections WalkBack(TPoint place, int side) const
    {
        TSections sections;
        for (; std::ssize(sections) <= m_area.Height(); place.y -= m_outward) {
            TRun section = m_runs.FindRowRun(place.x, place.y);
            const bool isCrossedByLine = section.Length() > 2 * m_headWidth;
            if (!section.ink || (isCrossedByLine && sections.empty()))
                break;
            if (isCrossedByLine)
                section = sections.back();
            sections.push_back(section);

            const int outer = side < 0 ? section.start : section.end - 1;
            const int inner = outer - side * (section.Length() / 3);
            place.x =
                ColumnReachingFarthest(std::min(outer, inner), std::max(outer, inner), outer, place.y, -m_outward);
        }
        return sections;
    }

    const CRunLengthImage& m_runs;
    const int m_headWidth;
    const TRect m_area;
    const int m_outward; // the step in rows towards the tip
};

bool IsStraightFork(const TMarkSearch& search, const TRect& area, const TFork& fork)
{
    const int width = fork.box.Width();
    const auto isStraight = [&](const TSections& branch) {
        return 3 * CountSectionsOnLine(branch, fork.tip.x) >= 2 * fork.Length();
    };
    return fork.tipWidth <= search.headWidth / 2 && fork.Length() >= search.size && width >= search.headWidth / 2 &&
           width <= std::min(3 * search.headWidth, area.Width() + area.Width() / 2) &&
           fork.IsBalancedAbout(fork.tip.x) && isStraight(fork.left) && isStraight(fork.right) &&
           StandsFree(search, fork.box);
}

bool IsArch(const TMarkSearch& search, const TFork& fork)
{
    const int width = fork.box.Width();
    return fork.tipWidth <= search.headWidth && fork.Length() >= search.size / 2 && width >= search.headWidth &&
           width <= 4 * search.headWidth && fork.IsBalancedAbout(fork.box.Center().x) &&
           fork.HasBranchesOfOneThickness();
}

std::optional<TConvexBlob> FindDotInArch(const TMarkSearch& search, const TFork& arch, Heading crown)
{
    const int nearOpening = 3 * arch.Length() / 4;
    const int middleRow = arch.box.Center().y;
    const TRect inside{arch.left[nearOpening].end, middleRow, arch.right[nearOpening].start,
                       middleRow - static_cast<int>(crown) * arch.Length()};
    constexpr int kSmallestDot = 2;
    return inside.left < inside.right
               ? FindConvexBlob(search.runs, inside.Normalized(), kSmallestDot, arch.box.Width(), 0)
               : std::nullopt;
}

} // namespace

std::optional<TRect> FindForkMark(const TMarkSearch& search, const TRect& area, Heading tip)
{
    const CForkTracer tracer(search, area, tip);
    for (const TRun& run : ListCandidateRuns(search.runs, area))
        if (const std::optional<TFork> fork = tracer.Trace(run); fork && IsStraightFork(search, area, *fork))
            return fork->box;
    return std::nullopt;
}

std::optional<TRect> FindArchWithDot(const TMarkSearch& search, const TRect& area, Heading crown)
{
    const CForkTracer tracer(search, area, crown);
    for (const TRun& run : ListCandidateRuns(search.runs, area))
        if (const std::optional<TFork> arch = tracer.Trace(run); arch && IsArch(search, *arch))
            if (const std::optional<TConvexBlob> dot = FindDotInArch(search, *arch, crown))
                return arch->box.United(dot->box);
    return std::nullopt;
}

} // namespace notavio
