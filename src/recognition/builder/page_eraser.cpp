#include "recognition/builder/page_eraser.h"

#include "recognition/notes/beam_manager.h"
#include "recognition/page/page_state.h"

#include <optional>

namespace notavio {
namespace {

constexpr int kSpansBetweenSamples = 8;

void AppendLineSpans(std::vector<TRect>& spans, TPoint from, TPoint to, int halfThickness)
{
    const auto pointAt = [&](int index) {
        const auto between = [index](int a, int b) {
            return (a * (kSpansBetweenSamples - index) + b * index + kSpansBetweenSamples / 2) / kSpansBetweenSamples;
        };
        return TPoint{between(from.x, to.x), between(from.y, to.y)};
    };
    for (int index = 0; index < kSpansBetweenSamples; ++index) {
        const TPoint a = pointAt(index);
        const TPoint b = pointAt(index + 1);
        spans.push_back({a.x, std::min(a.y, b.y) - halfThickness, b.x, std::max(a.y, b.y) + halfThickness + 1});
    }
}

// Where a row crosses an edge that runs over `width` columns, counted from the edge's left end.
std::optional<int> FindCrossing(int y, int leftRow, int rightRow, int width)
{
    if (leftRow == rightRow || y < std::min(leftRow, rightRow) || y > std::max(leftRow, rightRow))
        return std::nullopt;
    return rightRow > leftRow ? (y - leftRow) * width / (rightRow - leftRow)
                              : width - (y - rightRow) * width / (leftRow - rightRow);
}

} // namespace

CPageEraser::CPageEraser(TPageState& page) : m_page(page)
{
    for (const TStaffLines& staff : page.staves) {
        const int halfThickness = staff.lineInk / (2 * std::max(staff.LineCount(), 1));
        for (std::size_t index = 0; index + 1 < staff.samples.size(); ++index) {
            const TStaffSample& from = staff.samples[index];
            const TStaffSample& to = staff.samples[index + 1];
            for (int line = 0; line < staff.LineCount(); ++line)
                AppendLineSpans(m_spans, {from.x, from.Row(line)}, {to.x, to.Row(line)}, halfThickness);
        }
    }
}

void CPageEraser::EraseRowSegment(int y, int left, int right)
{
    EraseRect({left, y, right, y + 1});
}

void CPageEraser::EraseRect(const TRect& rect)
{
    std::vector<std::pair<TRect, CImage>> spared;
    if (!m_unprotected) {
        for (const TRect& span : m_spans) {
            if (const TRect shared = span.Intersected(rect); !shared.IsEmpty())
                spared.emplace_back(shared, m_page.image.Crop(shared));
        }
    }
    m_page.image.FillRect(rect, false);
    for (const auto& [place, pixels] : spared)
        m_page.image.Paste(place.left, place.top, pixels);
}

void CPageEraser::EraseBand(const TBeamBand& band)
{
    const int width = band.right - band.left;
    for (int y = std::min(band.leftTop, band.rightTop); y < std::max(band.leftBottom, band.rightBottom); ++y) {
        const std::optional<int> top = FindCrossing(y, band.leftTop, band.rightTop, width);
        const std::optional<int> bottom = FindCrossing(y, band.leftBottom, band.rightBottom, width);
        int from = 0;
        int to = width;
        if (top && bottom) {
            from = std::min(*top, *bottom);
            to = std::max(*top, *bottom);
        } else if (top) {
            (band.rightTop > band.leftTop ? to : from) = *top;
        } else if (bottom) {
            (band.rightBottom > band.leftBottom ? from : to) = *bottom;
        }
        EraseRowSegment(y, band.left + from, band.left + to);
    }
}

void CPageEraser::RepaintSpans()
{
    for (const TRect& span : m_spans)
        m_page.image.FillRect(span, true);
}

void CPageEraser::RebuildRuns()
{
    m_page.runs.Rebuild(m_page.image);
}

} // namespace notavio
