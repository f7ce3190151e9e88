#include "recognition/notes/line_rows.h"

#include "recognition/notes/stave_params.h"
#include "recognition/page/run_length_image.h"
#include "recognition/page/staff_lines.h"

#include <optional>

namespace notavio {

namespace {

constexpr int kMinStripSize = 4;

int DenseRowsAround(const TProfile& profile, int index, int width)
{
    int first = index;
    int end = index;
    while (profile[end] > width / 2)
        ++end;
    while (end > index && profile[first - 1] > width / 2)
        --first;
    return end - first;
}

// The profile with only those of its local maxima left that are long enough for a line. A thin one may be shorter.
TProfile KeepLinePeaks(const TProfile& profile, int width, int lineInk)
{
    TProfile peaks = profile;
    std::ranges::fill(peaks.counts, 0);
    for (int first = 0, last = 0; first < profile.Size(); first = ++last) {
        while (last + 1 < profile.Size() && profile[last + 1] == profile[first])
            ++last;
        if (profile[first - 1] > profile[first] || profile[last + 1] > profile[first])
            continue;
        const int middle = (first + last) / 2;
        const bool isThin = DenseRowsAround(profile, middle, width) < (2 * lineInk + 6) / 5;
        if (profile[middle] + (isThin ? (width + 3) / 6 : 0) >= (5 * width + 3) / 6)
            peaks.counts[middle] = profile[middle];
    }
    return peaks;
}

struct TLineRow {
    int row = 0;
    int position = 0;
    bool isPrintedLedger = false;
};

// Steps away from the staff line by line, until the strip is left behind.
void AddLedgerRows(std::vector<TLineRow>& found, TLineRow line, int outward, int spacing, const TProfile& peaks)
{
    while (outward < 0 ? line.row > peaks.origin : line.row < peaks.End()) {
        std::optional<int> best;
        for (int distance = std::max(1, (3 * spacing + 2) / 4 - 1); distance <= 4 * spacing / 3 + 1; ++distance) {
            const int row = line.row + distance * outward;
            if (peaks.At(row) > (best ? peaks.At(*best) : 0))
                best = row;
        }
        line = {best.value_or(line.row + spacing * outward), line.position - 2 * outward, best.has_value()};
        found.push_back(line);
    }
}

} // namespace

int LineDistance(const TStaffSample& lines)
{
    return lines.lineCount > 1 ? (lines.Height() + 2) / (lines.lineCount - 1) : lines.spacing;
}

TLineRows FindLineRows(const TRect& strip, const TStaffSample& lines, int maxRows, const TRect& exclusion,
                       const TStaveParams& params)
{
    const int spacing = LineDistance(lines);
    if (strip.Width() < kMinStripSize || strip.Height() < kMinStripSize || spacing < 1)
        return {};
    const TRect area{strip.left, std::min(strip.top, lines.Bottom() + spacing / 4), strip.right,
                     std::max(strip.bottom, lines.Top() - spacing / 4)};
    const TProfile peaks = KeepLinePeaks(params.Runs().RowProjection(area), area.Width(), params.LineInk());

    const int topPosition = kMiddleLinePosition + lines.lineCount - 1;
    std::vector<TLineRow> all;
    AddLedgerRows(all, {lines.Top(), topPosition}, -1, spacing, peaks);
    std::ranges::reverse(all);
    for (int line = 0; line < lines.lineCount; ++line)
        all.push_back({lines.rows[line], topPosition - 2 * line});
    AddLedgerRows(all, all.back(), 1, spacing, peaks);

    TLineRows result;
    for (const TLineRow& line : all) {
        if (line.row < area.top || line.row >= area.bottom || std::ssize(result.rows) == maxRows)
            continue;
        if (result.rows.empty())
            result.topPosition = line.position;
        result.rows.push_back(line.row);
        const bool isExcluded = !exclusion.IsEmpty() && line.row >= exclusion.top && line.row <= exclusion.bottom;
        if (line.isPrintedLedger && !isExcluded) {
            ++result.ledgerCount;
            result.ledgerRect = result.ledgerRect.United({area.left, line.row, area.right, line.row + 1});
        }
    }
    return result;
}

} // namespace notavio
