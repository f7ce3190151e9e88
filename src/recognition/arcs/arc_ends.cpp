// Following an arc from the end of its seed, row by row, to where the stroke ends: at paper, where it runs into a note
// head, or where it runs flat into a line.
#include "recognition/arcs/arche_recognizer.h"

#include "recognition/page/page_state.h"

#include <cstdlib>

namespace notavio {
namespace {

constexpr int kSmallestMove = 2;
constexpr int kLargestStepOver = 4; // Paper gaps of an outer arc shorter than this are crossed.

// The column of a run on the edge that the tracer keeps to.
int EdgeOf(const TRun& run, bool leftEdge)
{
    return leftEdge ? run.start : run.end - 1;
}

bool IsMoving(const TRun& run, const TRun& previous)
{
    return std::abs(run.start - previous.start) >= kSmallestMove && std::abs(run.end - previous.end) >= kSmallestMove;
}

} // namespace

// rowStep is -1 to trace upwards, +1 downwards. The left-edge tracers follow the first column of the stroke's runs,
// the right-edge ones its last.
std::optional<TPoint> CArcheRecognizer::TraceEnd(int x, int y, int rowStep, bool leftEdge, bool outer) const
{
    TRun previous = Runs().FindRowRun(x, y);
    if (!previous.ink)
        return std::nullopt;
    TPoint end{x, y};

    int bandTop = 0;
    int bandBottom = m_page->Height();
    if (outer)
        GetFreeBand(x, y, bandTop, bandBottom);
    const int lineThickness = T() / 5;
    const double widestBefore = rowStep < 0 ? H() : 1.5 * H();

    TRun plateau{-1, -1, true};
    int count = 0;
    for (int row = y + rowStep; row >= 0 && row < m_page->Height(); row += rowStep) {
        TRun run = Runs().FindRowRun(EdgeOf(previous, leftEdge), row);
        if (!run.ink && outer) {
            // Step over a short break in the stroke, towards its inside.
            const int beyond = leftEdge ? run.end : run.start - 1;
            if (std::abs(beyond - EdgeOf(previous, leftEdge)) < kLargestStepOver)
                run = Runs().FindRowRun(beyond, row);
        }
        if (!run.ink)
            break;

        const int d = rowStep < 0 ? row - bandTop : bandBottom - row;
        const TPoint last{EdgeOf(previous, leftEdge), row - rowStep};
        if (outer && run.Length() > 3 * H() && (std::abs(d) < lineThickness || d < 0)) {
            ExtendEnd(last, rowStep, leftEdge, x, end);
            break;
        }
        const bool blobTested = !outer || previous.Length() <= widestBefore || std::abs(d) < 2;
        const bool isBlob = leftEdge ? run.Length() > 2 * previous.Length() : run.Length() >= 2 * previous.Length();
        if (blobTested && isBlob) {
            ExtendEnd(last, rowStep, leftEdge, x, end);
            break;
        }

        if (!IsMoving(run, previous)) {
            if (std::abs(run.end - plateau.end) <= kSmallestMove ||
                std::abs(run.start - plateau.start) <= kSmallestMove) {
                ++count;
            } else {
                plateau = previous;
                count = 1;
            }
            if (count > Bt() / 2) {
                end = {EdgeOf(plateau, leftEdge), row - rowStep * count};
                break;
            }
        }
        end = {EdgeOf(run, leftEdge), row};
        previous = run;
    }
    return end;
}

// Where the stroke runs into a head: the line of the stroke, carried on into the head, gives the end, unless the
// stroke was only touching something wide.
void CArcheRecognizer::ExtendEnd(TPoint last, int rowStep, bool leftEdge, int startX, TPoint& end) const
{
    const int outward = leftEdge ? -1 : 1;
    const TRun lastRun = Runs().FindRowRun(last.x, last.y);
    const int m = (lastRun.start + lastRun.end) / 2;

    // A column whose ink goes on back along the stroke, from the run's outer side in to its middle.
    int column = leftEdge ? lastRun.end - 1 : lastRun.start;
    int r = last.y;
    for (;; column += outward) {
        if (leftEdge ? column < m : column > m)
            return;
        const TRun down = Runs().FindColumnRun(column, last.y);
        if (!down.ink)
            continue;
        r = rowStep < 0 ? down.end - 1 : down.start;
        if (r != last.y)
            break;
    }
    const TRun back = Runs().FindRowRun(column, r);
    int m2 = (back.start + back.end) / 2;
    if ((leftEdge ? m2 > startX : m2 < startX) && Runs().IsInk(startX, r))
        m2 = startX;

    // Along the right edge a step may pass columns, as long as the ink there goes on from the point before.
    const auto goesOn = [&](TPoint from, int x, int y) {
        if (leftEdge)
            return Runs().IsInk(x, y);
        for (int c = from.x + 1; c <= x; ++c) {
            const TRun run = Runs().FindColumnRun(c, y);
            if (run.ink && (rowStep < 0 ? run.end > from.y : run.start <= from.y))
                return true;
        }
        return false;
    };
    TPoint kept{m, last.y};
    for (int j = 1;; ++j) {
        const int x = m + outward * j;
        const int k = m - m2 + outward * j;
        const int y = m == m2 ? r : r + static_cast<int>(double(last.y - r) / (m - m2) * k);
        if (x < 0 || x >= m_page->Width() || y < 0 || y >= m_page->Height() || !goesOn(kept, x, y))
            break;
        kept = {x, y};
    }
    if ((kept.y - last.y) * rowStep < 2 || (kept.x - m) * outward < 2)
        return;
    if (Runs().FindRowRun(kept.x, kept.y).Length() < H())
        end = kept;
}

} // namespace notavio
