#include "recognition/notes/flags.h"

#include "recognition/notes/stave_params.h"
#include "recognition/page/run_length_image.h"
#include "recognition/page/wavy_line.h"

#include <optional>
#include <vector>

namespace notavio {

namespace {

constexpr int kMaxFlags = 6;

// For each row of the stem, how far ink reaches to the right from its last column.
std::vector<int> MeasureInkRightOf(const TRect& stem, const CRunLengthImage& runs)
{
    std::vector<int> widths;
    for (int row = stem.top; row < stem.bottom; ++row) {
        const TRun run = runs.FindRowRun(stem.right - 1, row);
        widths.push_back(run.ink ? run.end - (stem.right - 1) : 0);
    }
    return widths;
}

// The highest index of the next hill; `position` moves on to the valley behind it.
int FindNextPeak(const std::vector<int>& widths, int& position)
{
    const int last = static_cast<int>(widths.size()) - 1;
    int peak = position + 1;
    while (peak < last && widths[peak + 1] >= widths[peak])
        ++peak;
    for (position = peak + 1; position < last; ++position) {
        if (widths[position] > widths[peak])
            peak = position;
        if (widths[position + 1] > widths[position] && widths[position] <= widths[peak] / 3 + 1)
            break;
    }
    return peak;
}

// A flag grows out of the stem gradually, while a line or a head meets it at once.
bool IsSteadyDescent(const std::vector<int>& widths, int peak, int step)
{
    for (int i = peak + step; i >= 1 && i <= std::ssize(widths) - 2; i += step) {
        const int previous = widths[i - step];
        if (previous - widths[i] > std::max(1, previous / 2))
            return false;
        if (widths[i] > previous || widths[i] <= std::max(1, widths[peak] / 2))
            break;
    }
    return true;
}

// Follows the part of a flag that hangs free of the stem.
class CFlagTracer {
public:
    CFlagTracer(const TRect& stem, int peakRow, int peakWidth, bool isUp, const TStaveParams& params)
        : m_params(params),
          m_runs(params.Runs()),
          m_stem(stem),
          m_peakRow(peakRow),
          m_peakWidth(peakWidth),
          m_step(isUp ? 1 : -1),
          m_left(stem.right),
          m_width(peakWidth),
          m_extent(peakWidth)
    {
    }

    std::optional<TRect> Trace();

private:
    int InkAhead(int x, int row) const;
    std::optional<TRun> ProbeAt(int x, int row) const;
    std::optional<TRun> Probe(int row) const;
    void Continue(const TRun& run);
    bool IsFlag(const TRect& box) const;
    int FirstFreeColumn() const { return m_stem.right + m_stem.Width() / 2; }

    const TStaveParams& m_params;
    const CRunLengthImage& m_runs;
    const TRect m_stem;
    const int m_peakRow;
    const int m_peakWidth;
    const int m_step;

    int m_left;
    int m_width;
    int m_extent;
    int m_drift = 0;
    int m_rows = 1;
    int m_gapRows = 0;
    int m_openGapRows = 0;
};

int CFlagTracer::InkAhead(int x, int row) const
{
    const TRun run = m_runs.FindColumnRun(x, row);
    return !run.ink ? 0 : m_step > 0 ? run.end - row : row - run.start + 1;
}

std::optional<TRun> CFlagTracer::ProbeAt(int x, int row) const
{
    const auto isInside = [&](int column) { return column > m_left && column < m_left + m_width; };
    TRun run = m_runs.FindRowRun(x, row);
    if (!run.ink && isInside(run.end + 1))
        run = m_runs.FindRowRun(run.end + 1, row);
    else if (!run.ink && isInside(run.start - 1))
        run = m_runs.FindRowRun(run.start - 1, row);
    return run.ink && run.end > FirstFreeColumn() ? std::optional(run) : std::nullopt;
}

std::optional<TRun> CFlagTracer::Probe(int row) const
{
    const bool isUnderWay = m_rows > 1;
    int first = m_left + m_width;
    int second = m_left + m_width / 2;
    if (!isUnderWay && InkAhead(first, row - m_step) <= InkAhead(second, row - m_step))
        std::swap(first, second);
    if (const auto run = ProbeAt(first, row))
        return run;
    if (const auto run = ProbeAt(second, row))
        return run;
    return isUnderWay ? ProbeAt(m_left, row) : std::nullopt;
}

void CFlagTracer::Continue(const TRun& run)
{
    const int lastMiddle = m_left + m_width / 2;
    m_left = (m_left + 3 * run.start) / 4;
    m_width = (m_width + 3 * run.Length()) / 4;
    m_drift = m_drift / 2 + m_left + m_width / 2 - lastMiddle;
    m_rows += m_openGapRows + 1;
    m_gapRows += m_openGapRows;
    m_openGapRows = 0;
    m_extent = std::max(m_extent, run.end - m_stem.right);
}

bool CFlagTracer::IsFlag(const TRect& box) const
{
    const int lines = m_params.LineCount();
    const int space = lines < 4 ? m_params.LineSpacing() : m_params.height / (lines - 1);
    const int minRows = lines < 4 ? 4 * space / 5 : m_params.height / lines;
    return m_rows > minRows && box.top >= m_stem.top - space && box.bottom <= m_stem.bottom + space &&
           m_gapRows <= m_rows / 2 && m_extent >= space / 2;
}

std::optional<TRect> CFlagTracer::Trace()
{
    for (int row = m_peakRow + m_step;; row += m_step) {
        const auto run = Probe(row);
        if (!run)
            break;
        if (run->start >= FirstFreeColumn() && run->Length() <= std::min(m_peakWidth + 1, m_width + m_width / 2)) {
            Continue(*run);
            continue;
        }
        // A staff line hides the flag, which is taken to go on as it did.
        if (m_gapRows + ++m_openGapRows > m_params.LineInk())
            break;
        if (m_openGapRows % 3 == 0)
            ++m_width;
        else
            m_left += (m_drift > 0) - (m_drift < 0);
    }
    const TRect box = TRect{m_stem.right, m_peakRow, m_stem.right + m_extent, m_peakRow + m_rows * m_step}.Normalized();
    return IsFlag(box) ? std::optional(box) : std::nullopt;
}

} // namespace

TFlags CountFlags(const TRect& stem, bool isUp, const TStaveParams& params)
{
    std::vector<int> widths = MeasureInkRightOf(stem, params.Runs());
    DropOutlyingWidths(widths, (params.LineCount() == 5 ? params.height : 4 * params.LineSpacing()) / 5);
    FillProfileGaps(widths);

    TFlags flags;
    for (int position = 0; position < stem.Height() - 1 && flags.count < kMaxFlags;) {
        const int peak = FindNextPeak(widths, position);
        if (!IsSteadyDescent(widths, peak, isUp ? -1 : 1))
            continue;
        if (const auto box = CFlagTracer(stem, stem.top + peak, widths[peak], isUp, params).Trace())
            flags = {flags.count + 1, flags.rect.United(*box)};
    }
    return flags;
}

TFlags CountFlagsByRows(const TRect& stem, bool isUp, const TStaveParams& params)
{
    const int space = std::max(1, params.height / 4);
    const TRect strip{stem.right, stem.top + (isUp ? 0 : space), stem.right + params.blackWidth.mean,
                      stem.bottom - (isUp ? space : 0)};
    const TProfile rows = params.Runs().RowProjection(strip);
    const int threshold = strip.Width() / 3;

    TFlags flags;
    for (int row = strip.top; row < strip.bottom; ++row) {
        if (rows.At(row) <= threshold)
            continue;
        TRect band{strip.left, row, strip.right, row};
        int ink = 0;
        for (; row < strip.bottom && rows.At(row) >= threshold; ++row)
            ink += rows.At(row);
        band.bottom = row;
        if (band.Height() > params.height / 8 && ink <= band.Width() * band.Height() * 3 / 4)
            flags = {flags.count + (params.height / 8 + band.Height()) / space, flags.rect.United(band)};
    }
    return flags;
}

} // namespace notavio
