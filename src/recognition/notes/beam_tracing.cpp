#include "recognition/notes/beam_segment.h"
#include "recognition/notes/stave_params.h"
#include "recognition/page/run_length_image.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace notavio {

namespace {

constexpr int kMaxLines = 4;
constexpr int kFaultsThatEndPiece = 3;
constexpr int kMinColumnsPerLineCount = 5;
constexpr int kMaxBridgedRows = 2;
constexpr int kMinLengthToFit = 17;
constexpr int kFitWindow = 5;
constexpr int kUnfittedEnd = 12;
constexpr double kMaxSlopeJump = 1.0;
constexpr int kMaxStrayEndColumns = 5;

// A straight line through the traced rows, by their index.
struct TEdgeLine {
    double slope = 0;
    double intercept = 0;
};

TEdgeLine FitWindow(const std::vector<int>& rows, int first)
{
    const double middle = first + (kFitWindow - 1) / 2.0;
    double sum = 0;
    double moment = 0;
    double spread = 0;
    for (int i = first; i < first + kFitWindow; ++i) {
        sum += rows[i];
        moment += (i - middle) * rows[i];
        spread += (i - middle) * (i - middle);
    }
    const double slope = moment / spread;
    return {slope, sum / kFitWindow - slope * middle};
}

// Follows the outer edge of a beam column by column, and measures the band behind it.
class CBeamTracer {
public:
    CBeamTracer(TPoint from, TPoint towards, const TStaveParams& params)
        : m_params(params),
          m_runs(params.Runs()),
          m_from(from),
          m_along(from.x < towards.x ? 1 : -1),
          m_inward(from.y < towards.y ? 1 : -1)
    {
    }

    void TraceEdge();
    bool MeasureBand();
    void FitSlope();

    int Length() const { return static_cast<int>(m_edge.size()); }
    TBeamSegment Result() const;

private:
    int ShortestBeamRun(int fewestLines) const;
    int NearRow(const TRun& run) const { return m_inward > 0 ? run.start : run.end - 1; }
    int RowBeyond(const TRun& run) const { return m_inward > 0 ? run.end : run.start - 1; }
    bool IsInner(int row) const { return row >= 1 && row <= m_runs.Height() - 2; }
    int FindEdge(int x, int row, int shortestRun) const;
    int BandHeight(int x, const TRun& first) const;
    int LinesInBand(int height) const;

    const TStaveParams& m_params;
    const CRunLengthImage& m_runs;
    const TPoint m_from;
    const int m_along;
    const int m_inward;
    std::vector<int> m_edge;
    TBeamSegment m_piece;
};

// Anything thinner is a staff line or a slur.
int CBeamTracer::ShortestBeamRun(int fewestLines) const
{
    const int lines = m_params.LineCount();
    const int quarterSpace =
        lines >= fewestLines ? (m_params.height - 2 + 2 * lines) / (4 * lines - 4) : (m_params.LineSpacing() + 2) / 4;
    return std::max({(m_params.beamThickness.mean + 1) / 2, (3 * m_params.LineInk() + 5) / 10, quarterSpace});
}

// The first edge at or beyond the row, passing over one thin line.
int CBeamTracer::FindEdge(int x, int row, int shortestRun) const
{
    int edge = row;
    for (int attempt = 0; attempt < 2; ++attempt) {
        TRun run = m_runs.FindColumnRun(x, row);
        edge = run.ink ? NearRow(run) : RowBeyond(run);
        if (!IsInner(edge))
            break;
        run = m_runs.FindColumnRun(x, edge);
        if (run.Length() >= shortestRun)
            break;
        row = RowBeyond(run);
    }
    return edge;
}

void CBeamTracer::TraceEdge()
{
    const int lines = m_params.LineCount();
    const int maxStep = lines >= 4 ? (m_params.height + lines - 1) / (2 * lines - 2) : (m_params.LineSpacing() + 1) / 2;
    const int shortestRun = ShortestBeamRun(4);

    const TRun first = m_runs.FindColumnRun(m_from.x, m_from.y);
    if (first.ink)
        m_edge.push_back(m_from.y);
    else
        m_edge.push_back(m_from.y - first.start < first.end - m_from.y ? first.start - 1 : first.end);

    for (int x = m_from.x + m_along; x >= 0 && x < m_runs.Width(); x += m_along) {
        const int edge = FindEdge(x, m_edge.back(), shortestRun);
        const int step = edge - (Length() == 1 ? m_from.y : m_edge.back());
        if (edge < 0 || edge >= m_runs.Height() || std::abs(step) > maxStep)
            break;
        if (Length() >= 2 && std::abs(step - (m_edge.back() - m_edge[Length() - 2])) > maxStep)
            break;
        m_edge.push_back(edge);
    }
}

// A staff line that all but touches the beam counts with it.
int CBeamTracer::BandHeight(int x, const TRun& first) const
{
    const int lineThickness = std::min(4, (m_params.LineInk() + 3) / 5);
    if (first.Length() >= (3 * lineThickness + 1) / 2)
        return first.Length();
    const TRun gap = m_runs.FindColumnRun(x, RowBeyond(first));
    if (gap.Length() > kMaxBridgedRows)
        return first.Length();
    return first.Length() + gap.Length() + m_runs.FindColumnRun(x, RowBeyond(gap)).Length();
}

int CBeamTracer::LinesInBand(int height) const
{
    const int line = m_params.beamThickness.mean;
    const int count = height < line ? (height + line / 3 + 1) / line : (height + line / 2) / line;
    return count > 2 ? (3 * line + 4 * height) / (5 * line) : count;
}

bool CBeamTracer::MeasureBand()
{
    const int shortestRun = ShortestBeamRun(3);
    std::array<TRunningMean, kMaxLines + 1> heights{};
    int thinColumns = 0;
    int thinInRow = 0;
    for (int i = 1; i < Length(); ++i) {
        const int x = m_from.x + i * m_along;
        const TRun run = m_runs.FindColumnRun(x, m_edge[i]);
        if (!run.ink)
            return false;
        const int height = BandHeight(x, run);
        if (height >= shortestRun) {
            thinColumns += std::exchange(thinInRow, 0);
            if (const int lines = LinesInBand(height); lines >= 1 && lines <= kMaxLines)
                heights[lines].Add(height);
        } else if (++thinInRow == kFaultsThatEndPiece) {
            m_edge.resize(i + 1 - thinInRow);
        }
    }
    if (thinColumns > Length() / 16)
        return false;
    for (int lines = 1; lines <= kMaxLines; ++lines) {
        if (heights[lines].count >= kMinColumnsPerLineCount) {
            m_piece.lines = lines;
            m_piece.thickness = heights[lines].mean / lines;
            return true;
        }
    }
    return false;
}

// The mean of short fits, up to where the edge turns away for good.
void CBeamTracer::FitSlope()
{
    if (Length() < kMinLengthToFit)
        return;
    TEdgeLine sum;
    int count = 0;
    int misses = 0;
    int end = Length();
    double lowest = FitWindow(m_edge, 2).slope;
    double highest = lowest;
    for (int first = 2; first <= Length() - kUnfittedEnd && end == Length(); first += 2) {
        const TEdgeLine line = FitWindow(m_edge, first);
        if (line.slope - lowest > kMaxSlopeJump || highest - line.slope > kMaxSlopeJump) {
            if (++misses == kFaultsThatEndPiece)
                end = first;
            continue;
        }
        misses = 0;
        lowest = std::min(lowest, line.slope);
        highest = std::max(highest, line.slope);
        sum = {sum.slope + line.slope, sum.intercept + line.intercept};
        ++count;
    }
    const TEdgeLine mean{sum.slope / count, sum.intercept / count};
    const auto strays = [&](int i) {
        return std::abs(mean.intercept + mean.slope * i - m_edge[i]) > (m_params.beamThickness.mean + 1) / 2;
    };
    for (int dropped = 0; dropped < kMaxStrayEndColumns && end > 1 && strays(end - 1); ++dropped)
        --end;
    m_edge.resize(end);
    m_piece.slope = mean.slope * m_along;
}

TBeamSegment CBeamTracer::Result() const
{
    TBeamSegment piece = m_piece;
    piece.start = m_from;
    piece.end.x = m_from.x + (Length() - 1) * m_along;
    piece.end.y = (piece.YAt(piece.end.x) + m_edge.back() + 1) / 2;
    piece.thickness *= m_inward;
    return piece;
}

} // namespace

std::optional<TBeamSegment> TBeamSegment::Find(TPoint from, TPoint towards, TStaveParams& params)
{
    const int minLength = params.height / 3;
    CBeamTracer tracer(from, towards, params);
    tracer.TraceEdge();
    if (tracer.Length() < minLength || !tracer.MeasureBand() || tracer.Length() < minLength)
        return std::nullopt;
    tracer.FitSlope();
    if (tracer.Length() < minLength)
        return std::nullopt;

    const TBeamSegment piece = tracer.Result();
    const int lines = params.LineCount();
    if (tracer.Length() > (lines >= 3 ? params.height / ((lines - 1) / 2) : 2 * params.LineSpacing()))
        params.beamThickness.Add(std::abs(piece.thickness), kMaxLines - piece.lines);
    return piece;
}

} // namespace notavio
