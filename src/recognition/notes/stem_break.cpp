#include "recognition/notes/stem_break.h"

#include "recognition/page/run_length_image.h"

namespace notavio {

namespace {

constexpr int kMinBreakRows = 2;

template <class TIsGap>
std::optional<TStemBreak> WalkToBreak(int fromRow, int toRow, TIsGap isGap)
{
    const int step = fromRow < toRow ? 1 : -1;
    bool sawStroke = false;
    int gapRows = 0;
    for (int row = fromRow + step; (toRow - row) * step > 0; row += step) {
        if (isGap(row)) {
            gapRows += sawStroke;
        } else if (gapRows >= kMinBreakRows) {
            return TStemBreak{row - gapRows * step, row - step};
        } else {
            sawStroke = true;
            gapRows = 0;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<TStemBreak> FindStemBreak(const CRunLengthImage& runs, const TRect& stem, int fromRow, int toRow,
                                        BreakKind kind)
{
    const auto clean = WalkToBreak(fromRow, toRow, [&](int row) {
        const TRun run = runs.FindRowRun(stem.left, row);
        return !run.ink && run.end >= stem.right;
    });
    if (clean || kind == BreakKind::Clean)
        return clean;
    const int center = (stem.left + stem.right + 1) / 2;
    return WalkToBreak(fromRow, toRow, [&](int row) {
        const TRun run = runs.FindRowRun(stem.left, row);
        return run.ink ? run.end < center : run.end > center;
    });
}

} // namespace notavio
