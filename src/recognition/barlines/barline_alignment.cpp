// Making the staves of a system agree on which strokes are barlines, and on which of those are thick.

#include "recognition/barlines/barline_steps.h"

#include <map>
#include <utility>

namespace notavio {
namespace {

using TLists = std::span<TBarlineList>;

TLists ListsOf(TPageState& page, TStaffRange system)
{
    return TLists(page.barlines).subspan(system.first, system.Count());
}

// The leftmost of the records that stand at that place in the lists; null when all lists are shorter.
const TBarlineRec* LeftmostAt(TLists lists, int column)
{
    const TBarlineRec* leftmost = nullptr;
    for (const TBarlineList& list : lists)
        if (column < list.Size() && (!leftmost || list.records[column].left < leftmost->left))
            leftmost = &list.records[column];
    return leftmost;
}

// A stroke close behind a barline in one staff, while the other staves have nothing there.
bool IsStrayBehindBarline(TLists lists, int column, int x, int tolerance)
{
    if (column == 0)
        return false;
    int nearest = tolerance;
    int gapSum = 0;
    for (const TBarlineList& list : lists) {
        if (column >= list.Size())
            continue;
        nearest = std::min(nearest, std::abs(x - list.records[column - 1].left));
        gapSum += list.records[column].left - list.records[column - 1].right;
    }
    const int staffCount = std::ssize(lists);
    return nearest < tolerance && (gapSum + staffCount + 1) / 2 / staffCount > tolerance / 2;
}

void VoteOnKind(TLists lists, int column)
{
    constexpr int kOwnBits = kBarlineThick | kBarlineOpening;
    std::map<int, int> votes;
    for (const TBarlineList& list : lists)
        ++votes[list.records[column].kind & ~kOwnBits];
    const int winner = std::ranges::max_element(votes, {}, [](const auto& vote) { return vote.second; })->first;
    for (TBarlineList& list : lists)
        list.records[column].kind = (list.records[column].kind & kOwnBits) | winner;
}

struct TWidthCluster {
    int mean = 0;
    int count = 0;

    void Absorb(TWidthCluster other)
    {
        const int total = count + other.count;
        mean = (mean * count + other.mean * other.count + total / 2) / total;
        count = total;
    }
};

// Merges into one cluster all that lie within the tolerance of it; false when none does.
bool AbsorbNeighbours(std::vector<TWidthCluster>& clusters, std::size_t index, int tolerance)
{
    if (index >= clusters.size())
        return false;
    const int centre = clusters[index].mean;
    for (std::size_t other = 0; other < clusters.size(); ++other)
        if (other != index && std::abs(clusters[other].mean - centre) <= tolerance)
            clusters[index].Absorb(std::exchange(clusters[other], {}));
    return std::erase_if(clusters, [](TWidthCluster cluster) { return cluster.count == 0; }) > 0;
}

// The most frequent first.
std::vector<TWidthCluster> ClusterWidths(TLists lists, int unit)
{
    const int joinTolerance = std::clamp((unit + 1) / 2, 1, 2);
    std::vector<TWidthCluster> clusters;
    for (const TBarlineList& list : lists) {
        for (const TBarlineRec& record : list.records) {
            if (record.kind == kBarlineNone)
                continue;
            const auto near = std::ranges::find_if(clusters, [&](TWidthCluster cluster) {
                return std::abs(cluster.mean - record.Width()) <= joinTolerance;
            });
            (near != clusters.end() ? *near : clusters.emplace_back()).Absorb({record.Width(), 1});
        }
    }

    const int mergeTolerance = std::clamp(unit - (unit + 2) / 4, 2, 3);
    do
        std::ranges::stable_sort(clusters, std::greater(), &TWidthCluster::count);
    while (AbsorbNeighbours(clusters, 0, mergeTolerance) || AbsorbNeighbours(clusters, 1, mergeTolerance));
    return clusters;
}

// The width above which a stroke is thick; nothing when all are much alike.
std::optional<int> FindWidthSplit(TLists lists, int unit)
{
    const std::vector<TWidthCluster> clusters = ClusterWidths(lists, unit);
    if (clusters.size() < 2)
        return std::nullopt;
    const auto [thin, thick] = std::minmax(clusters[0].mean, clusters[1].mean);
    return thick - thin >= std::max(3, 3 * thin / 4) ? std::optional((thin + thick + 1) / 2) : std::nullopt;
}

} // namespace

void AlignSystemBarlines(TPageState& page, TStaffRange system)
{
    const TLists lists = ListsOf(page, system);
    const int staffCount = system.Count();
    const int tolerance = std::max(5, staffCount / 2 + staffCount / 4) * page.shortUnit;
    const int quorum = std::max((staffCount / 4 + staffCount) / 2, std::min(staffCount, 2));

    for (int column = 0; LeftmostAt(lists, column);) {
        const TBarlineRec leftmost = *LeftmostAt(lists, column);
        const auto hasStroke = [&](const TBarlineList& list) {
            return column < list.Size() && list.records[column].left - leftmost.left <= tolerance;
        };
        if (std::ranges::count_if(lists, hasStroke) < quorum ||
            IsStrayBehindBarline(lists, column, leftmost.left, tolerance)) {
            for (TBarlineList& list : lists)
                if (hasStroke(list))
                    list.records.erase(list.records.begin() + column);
            continue;
        }
        for (int index = system.first; index < system.end; ++index) {
            TBarlineList& list = page.barlines[index];
            const TStaffSample lines = page.staves[index].GetLinesAt(leftmost.left);
            if (!hasStroke(list))
                list.records.insert(list.records.begin() + column,
                                    {leftmost.left, lines.Top() - page.shortUnit, leftmost.right,
                                     lines.Bottom() + page.shortUnit, leftmost.kind});
        }
        VoteOnKind(lists, column++);
    }
}

void ClassifyBarlineWidths(TPageState& page, TStaffRange system)
{
    const TLists lists = ListsOf(page, system);
    const std::optional<int> split = FindWidthSplit(lists, page.shortUnit);
    for (int column = 0; column < lists.front().Size(); ++column) {
        const auto isWide = [&](const TBarlineList& list) { return split && list.records[column].Width() > *split; };
        const int kind = std::ranges::count_if(lists, isWide) > system.Count() / 2 ? kBarlineThick : kBarlineThin;
        for (TBarlineList& list : lists)
            list.records[column].kind = kind;
    }
}

} // namespace notavio
