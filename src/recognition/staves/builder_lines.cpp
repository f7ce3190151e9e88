#include "recognition/staves/builder_lines.h"

#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace notavio {
namespace {

void SortByLeft(std::vector<TRect>& segments)
{
    std::ranges::stable_sort(segments, {}, &TRect::left);
}

// Overlapping strips find the same piece twice.
std::vector<TRect> MergeDuplicateSegments(std::vector<TRect> segments)
{
    SortByLeft(segments);
    std::vector<TRect> merged;
    std::map<std::pair<int, int>, size_t> latestInRows;
    for (const TRect& segment : segments) {
        const auto [latest, isFirst] = latestInRows.try_emplace({segment.top, segment.bottom}, merged.size());
        if (!isFirst && merged[latest->second].right >= segment.left) {
            merged[latest->second] = merged[latest->second].United(segment);
        } else {
            latest->second = merged.size();
            merged.push_back(segment);
        }
    }
    return merged;
}

// A beam may hide several lines, and each is to find its share of it.
std::vector<TRect> SplitThickSegments(const std::vector<TRect>& segments, double thickness)
{
    const int sliceHeight = 2 * static_cast<int>(std::ceil(thickness));
    std::vector<TRect> slices;
    for (const TRect& segment : segments) {
        const int height = segment.Height();
        const int count = height > 4 * thickness ? std::max(1, height / sliceHeight) : 1;
        for (int index = 0; index < count; ++index)
            slices.push_back({segment.left, segment.top + index * height / count, segment.right,
                              segment.top + (index + 1) * height / count});
    }
    return slices;
}

constexpr int kWidestGap = 20; // In segment heights.

// How badly the segment continues an earlier one, in quarter rows; nothing when it does not at all.
std::optional<int> ChainCost(const TRect& earlier, const TRect& segment)
{
    const int topStep = std::abs(earlier.top - segment.top);
    const int bottomStep = std::abs(earlier.bottom - segment.bottom);
    const int thinner = std::min(earlier.Height(), segment.Height());
    const int maxGap = (topStep < 2 && bottomStep < 2 ? kWidestGap : 8) * std::max(2, thinner);
    if (segment.left - earlier.right >= maxGap)
        return std::nullopt;

    const int stairStep = std::min(std::abs(earlier.bottom - segment.top), std::abs(earlier.top - segment.bottom));
    const int edgeStep = std::min({topStep, bottomStep, 2 * stairStep});
    const int cost = std::abs(earlier.top + earlier.bottom - segment.top - segment.bottom) + 2 * edgeStep;
    return cost <= 4 * (thinner + 1) ? std::optional(cost) : std::nullopt;
}

// Takes segments from left to right. Each row lists the chained segments that are still within reach.
class CSegmentChainer {
public:
    explicit CSegmentChainer(double thickness) : m_maxStartHeight(2 * static_cast<int>(std::lround(thickness)) + 1) {}

    void Add(const TRect& segment)
    {
        m_rows.resize(std::max<size_t>(m_rows.size(), segment.bottom + 2));
        std::optional<size_t> line = FindLine(segment);
        if (!line && (segment.Height() > m_maxStartHeight || segment.Width() <= 4 * segment.Height()))
            return;
        if (!line) {
            line = m_lines.size();
            m_lines.emplace_back();
        }
        m_lines[*line].segments.push_back(segment);
        for (int row = segment.top; row < segment.bottom; ++row)
            m_rows[row].push_back({segment, *line});
    }

    std::vector<TBuilderLine> TakeLines() { return std::move(m_lines); }

private:
    struct TChained {
        TRect rect;
        size_t line;
    };

    std::optional<size_t> FindLine(const TRect& segment)
    {
        std::optional<std::tuple<int, int, size_t>> best;
        for (int row = std::max(0, segment.top - 2); row < segment.bottom + 2; ++row) {
            std::erase_if(m_rows[row], [&](const TChained& chained) {
                return segment.left - chained.rect.right >= kWidestGap * std::max(2, chained.rect.Height());
            });
            for (const auto& [rect, line] : m_rows[row]) {
                if (const std::optional<int> cost = ChainCost(rect, segment)) {
                    const std::tuple rank{*cost, std::abs(rect.Height() - segment.Height()), line};
                    best = best ? std::min(*best, rank) : rank;
                }
            }
        }
        return best ? std::optional(std::get<size_t>(*best)) : std::nullopt;
    }

    const int m_maxStartHeight;
    std::vector<TBuilderLine> m_lines;
    std::vector<std::vector<TChained>> m_rows;
};

std::vector<TRect> RemoveCoveredSegments(const std::vector<TRect>& sorted)
{
    std::vector<TRect> kept;
    for (const TRect& segment : sorted) {
        if (kept.empty() || segment.right > kept.back().right)
            kept.push_back(segment);
        else if (segment.left == kept.back().left && segment.right == kept.back().right &&
                 segment.Height() < kept.back().Height())
            kept.back() = segment;
    }
    return kept;
}

} // namespace

void TBuilderLine::Update()
{
    rect = {};
    int64_t sum = 0;
    for (const TRect& segment : segments) {
        rect = rect.United(segment);
        sum += segment.top + segment.bottom;
    }
    meanRow = segments.empty() ? 0 : static_cast<int>(sum / (2 * std::ssize(segments)));
}

void TBuilderLine::Clip(const TRect& bounds)
{
    for (TRect& segment : segments)
        segment = segment.Intersected(bounds);
    std::erase_if(segments, [](const TRect& segment) { return segment.IsEmpty(); });
    Update();
}

void TBuilderLine::CloseGaps()
{
    SortByLeft(segments);
    std::vector<TRect> chain;
    for (TRect next : RemoveCoveredSegments(segments)) {
        if (!chain.empty()) {
            TRect& last = chain.back();
            const TRect joint{next.left, (last.top + next.top) / 2, last.right, (last.bottom + next.bottom) / 2};
            std::swap(last.right, next.left);
            chain.push_back(joint);
        }
        chain.push_back(next);
    }
    segments = std::move(chain);
    Update();
}

void TBuilderLine::Join(TBuilderLine& other)
{
    const auto first =
        std::ranges::find_if(other.segments, [&](const TRect& each) { return each.right >= rect.right; });
    segments.insert(segments.end(), first, other.segments.end());
    CloseGaps();
    other.segments.clear();
    other.Update();
}

int TBuilderLine::RowAt(int x) const
{
    TPoint before{segments.front().left, segments.front().Center().y};
    for (size_t index = 0; index < segments.size() && x > before.x; ++index) {
        const TRect& segment = segments[index];
        TPoint after{segment.right, segment.Center().y};
        if (index + 1 < segments.size())
            after = {(after.x + segments[index + 1].left) / 2, (after.y + segments[index + 1].Center().y) / 2};
        if (x <= after.x)
            return before.y + Scale(after.y - before.y, x - before.x, after.x - before.x);
        before = after;
    }
    return before.y;
}

double MeanThickness(std::span<const TRect> segments)
{
    int64_t area = 0;
    int64_t width = 0;
    for (const TRect& segment : segments) {
        area += segment.Width() * segment.Height();
        width += segment.Width();
    }
    return width > 0 ? static_cast<double>(area) / static_cast<double>(width) : 1;
}

std::vector<TBuilderLine> BuildLines(std::vector<TRect> segments, int minWidth)
{
    segments = MergeDuplicateSegments(std::move(segments));
    const double thickness = MeanThickness(segments);
    CSegmentChainer chainer(thickness);
    for (const TRect& segment : SplitThickSegments(segments, thickness))
        chainer.Add(segment);

    std::vector<TBuilderLine> lines = chainer.TakeLines();
    for (TBuilderLine& line : lines)
        line.CloseGaps();
    std::erase_if(lines, [&](const TBuilderLine& line) { return line.rect.Width() < minWidth; });
    std::ranges::stable_sort(lines, {}, &TBuilderLine::meanRow);
    return lines;
}

} // namespace notavio
