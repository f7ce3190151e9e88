#include "recognition/notes/loc_stem.h"
#include "recognition/notes/stave_params.h"
#include "recognition/notes/stem_break.h"
#include "recognition/page/run_length_image.h"

#include <cmath>

namespace notavio {

namespace {

constexpr int kMinOverhangRows = 4;
constexpr int kMinProbeSize = 4;
constexpr int kProbeBands = 21;
constexpr int kMaxExtraLines = 4;

int& EndRow(TRect& stem, StemEnd end)
{
    return end == StemEnd::Top ? stem.top : stem.bottom;
}

int Inward(StemEnd end)
{
    return end == StemEnd::Top ? 1 : -1;
}

std::optional<TBeamSegment> FindPieceAt(const TRect& stem, int row, int inward, TStaveParams& params)
{
    const auto right = TBeamSegment::Find({stem.right, row}, {stem.right + 1, row + inward}, params);
    const auto left = TBeamSegment::Find({stem.left, row}, {stem.left - 1, row + inward}, params);
    return TBeamSegment::Combine(left, right);
}

// The columns beside a stem in which beam lines are looked for, from the stem outwards.
struct TProbeColumns {
    int from = 0;
    int to = 0;
    double slope = 0;

    int Step() const { return from < to ? 1 : -1; }
    int Width() const { return std::abs(to - from); }
    // The column so many steps from the stem.
    int Column(int distance) const { return from < to ? from + distance : from - 1 - distance; }
    int Ink(const CRunLengthImage& runs, int distance, int top, int height) const
    {
        const int row = top + std::lround(distance * Step() * slope);
        return runs.CountColumnInk(Column(distance), row, row + height);
    }
};

// The rows of a beam line at the stem, in the direction of the search.
struct TBeamLine {
    int nearEdge = 0;
    int farEdge = 0;
};

// The first stretch of rows that is mostly ink, found with bands a quarter of a line thick.
std::optional<TBeamLine> FindDenseRows(const CRunLengthImage& runs, const TProbeColumns& columns, int row,
                                       int thickness)
{
    const int step = ((thickness > 0 ? 2 : -2) + thickness) / 4;
    const int height = std::abs(step);
    const auto bandStart = [&](int band) { return row + band / 2 * step + band % 2 * (step / 2); };
    std::array<int, kProbeBands> means{};
    std::optional<TBeamLine> line;
    for (int band = 0; band < kProbeBands; ++band) {
        int ink = 0;
        for (int distance = 0; distance < columns.Width(); ++distance)
            ink += columns.Ink(runs, distance, bandStart(band) + std::min(step, 0), height);
        means[band] = (ink + columns.Width() / 2) / columns.Width();
        if (band < 4)
            continue;
        if (means[band - 4] + means[band - 2] + means[band] >= (12 * height + 4) / 5)
            line = {line ? line->nearEdge : bandStart(band - 4), bandStart(band) + step};
        else if (line)
            break;
    }
    return line;
}

// A beam line leaves the stem unbroken, and nothing follows where it ends.
bool RunsLikeBeam(const CRunLengthImage& runs, const TProbeColumns& columns, int top, int height)
{
    const int width = 2 * columns.Width();
    const int half = (height + 1) / 2;
    int weak = 0;
    int bad = 0;
    for (int distance = 0; distance < width; ++distance) {
        const int ink = columns.Ink(runs, distance, top, height);
        if (weak >= 2)
            bad += ink > half;
        else if (ink < half && ++weak == 2 && distance < (width + 2) / 3)
            return false;
    }
    return bad + (weak == 1) <= (width + 4) / 8;
}

std::optional<TBeamLine> ProbeBeamLine(const CRunLengthImage& runs, const TProbeColumns& columns, int row,
                                       int thickness)
{
    if (std::abs(thickness) < kMinProbeSize || columns.Width() < kMinProbeSize)
        return std::nullopt;
    const auto line = FindDenseRows(runs, columns, row, thickness);
    if (line && RunsLikeBeam(runs, columns, line->nearEdge + std::min(thickness, 0), std::abs(thickness)))
        return line;
    return std::nullopt;
}

int BeamLineExtent(const CRunLengthImage& runs, const TProbeColumns& columns, int row, int thickness)
{
    for (int distance = 0;; ++distance) {
        const int slantedRow = row + static_cast<int>(distance * columns.Step() * columns.slope);
        const TRun run = runs.FindColumnRun(columns.Column(distance), slantedRow);
        if (!run.ink || run.Length() < (3 * thickness + 2) / 4)
            return distance;
    }
}

// Counts the next line towards the heads on one side, if there is one where it should be.
bool AddBeamLine(const TStemEnd& end, TBeamSide& side, const TProbeColumns& columns, int row,
                 const TStaveParams& params)
{
    if (side.count < 1)
        return false;
    const auto line = ProbeBeamLine(params.Runs(), columns, row, end.thickness);
    if (!line)
        return false;
    const int thickness = std::abs(end.thickness);
    const int gap = side.count < 2 ? (end.thickness + 1) / 2
                                   : (side.innerEdge - end.tipEdge - side.count * end.thickness) / (side.count - 1);
    const int expected = side.innerEdge + gap;
    const bool isInPlace = std::abs(line->nearEdge - expected) <= (3 * thickness + 3) / 5 &&
                           std::abs(line->farEdge - expected - end.thickness) <= (4 * thickness + 3) / 5;
    if (!isInPlace && BeamLineExtent(params.Runs(), columns, line->nearEdge + end.thickness / 2, thickness) <
                          (3 * params.blackWidth.mean + 1) / 2)
        return false;
    ++side.count;
    side.innerEdge = line->nearEdge + end.thickness;
    return true;
}

} // namespace

bool CLocStem::MeasureEnds(TStaveParams& params)
{
    const TRect stroke = rect;
    for (const StemEnd end : {StemEnd::Top, StemEnd::Bottom}) {
        const int inward = Inward(end);
        const int tip = EndRow(rect, end);
        auto& piece = End(end).piece;
        piece = FindPieceAt(rect, tip, inward, params);
        if (!piece) {
            // The stroke may have been joined to something beyond the beam.
            const int otherEnd = end == StemEnd::Top ? stroke.bottom : stroke.top;
            const auto gap = FindStemBreak(params.Runs(), rect, tip, otherEnd, BreakKind::Clean);
            const int overhang = gap ? (gap->lastRow - tip) * inward : 0;
            if (overhang >= kMinOverhangRows && overhang < stroke.Height() / 3)
                piece = FindPieceAt(rect, gap->lastRow, inward, params);
            if (piece)
                EndRow(rect, end) = gap->lastRow;
        }
        if (piece)
            piece->Normalize();
    }
    return top.piece || bottom.piece;
}

bool CLocStem::SetBeamEnd(StemEnd end, int row, int beamLeft, int beamRight, int thickness, double slope)
{
    const int outerEdge = end == StemEnd::Top ? row : row + thickness;
    int& endRow = EndRow(rect, end);
    TStemEnd& tied = End(end);
    tied.tipEdge = std::abs(endRow - outerEdge) <= (2 * thickness + 2) / 3 ? (outerEdge + endRow) / 2 : outerEdge;
    tied.thickness = thickness * Inward(end);
    tied.slope = slope;

    const int minReach = (3 * thickness + 1) / 2;
    tied.left = {beamLeft <= rect.left - minReach, tied.tipEdge + tied.thickness};
    tied.right = {beamRight >= rect.right + minReach, tied.tipEdge + tied.thickness};
    if (tied.HasBeam())
        endRow = outerEdge;
    return tied.HasBeam();
}

void CLocStem::CountBeamLines(StemEnd end, const TStaveParams& params)
{
    TStemEnd& tied = End(end);
    if (!tied.HasBeam())
        return;
    tied.left.count = std::min(tied.left.count, 1);
    tied.right.count = std::min(tied.right.count, 1);

    const int inward = Inward(end);
    for (int depth = 0; depth < (params.height + 4) / 8; ++depth) {
        const int row = EndRow(rect, end) + depth * inward;
        if (params.Runs().CountRowInk(row, rect.left, rect.right) == 0)
            tied.tipEdge = row;
    }

    const int reach = std::min((params.height + 3) / 6, params.LineSpacing()) + 2;
    const TProbeColumns leftColumns{rect.left, rect.left - reach, tied.slope};
    const TProbeColumns rightColumns{rect.right, rect.right + reach, tied.slope};
    const int lastRow = (end == StemEnd::Top ? rect.bottom : rect.top) - params.LineSpacing() * inward;
    for (int row = tied.left.innerEdge; (lastRow - row - tied.thickness) * inward > 0;) {
        const bool onLeft = AddBeamLine(tied, tied.left, leftColumns, row, params);
        const bool onRight = AddBeamLine(tied, tied.right, rightColumns, row, params);
        if (!onLeft && !onRight)
            break;
        row = (onLeft * tied.left.innerEdge + onRight * tied.right.innerEdge) / (onLeft + onRight) + 2 * inward;
    }
}

void CLocStem::CountExtraBeams(StemEnd end, const TStaveParams& params)
{
    TStemEnd& tied = End(end);
    const int reach = std::min((params.height + 5) / 6, params.LineSpacing()) + 2;
    const TProbeColumns leftColumns{rect.Center().x, rect.left - reach, tied.slope};
    const TProbeColumns rightColumns{rect.Center().x, rect.right + reach, tied.slope};
    while (tied.HasBeam() && tied.BeamCount() < kMaxExtraLines) {
        auto line = ProbeBeamLine(params.Runs(), leftColumns, tied.tipEdge, -tied.thickness);
        if (!line)
            line = ProbeBeamLine(params.Runs(), rightColumns, tied.tipEdge, -tied.thickness);
        if (!line)
            return;
        const int newTip = line->nearEdge - tied.thickness;
        if (tied.left.count >= 2) {
            const int pitch = (tied.left.innerEdge - tied.thickness - tied.tipEdge) / (tied.left.count - 1);
            if (std::abs(tied.tipEdge - newTip - pitch) >= (3 * std::abs(tied.thickness) + 2) / 4)
                return;
        }
        tied.left.count += tied.left.count > 0;
        tied.right.count += tied.right.count > 0;
        tied.tipEdge = newTip;
    }
}

} // namespace notavio
