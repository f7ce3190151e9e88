// The layout passes of Format Score: the indent of the first line, a fixed number of bars per line, the spaces
// around staves and between lines, and one scale for the whole score. Lengths are in page units.

#pragma once

#include "base/progress.h"
#include "base/result.h"

#include <climits>
#include <optional>

namespace notavio {

class CPart;
class CScore;
class CUndoTransaction;

struct TFormatRequest {
    std::optional<int> firstIndent;
    std::optional<int> barsPerLine;
    struct TSpacing {
        int betweenSystems = 0;
        int overStaff = 0;
        int belowStaff = 0;
    };
    std::optional<TSpacing> spacing;
    std::optional<int> scalePercent;
};

constexpr int kMinScalePercent = 10;
constexpr int kMaxScalePercent = 300;

// The first bar takes the indent, every other bar none; no bar keeps a right indent.
void SetFirstIndent(CUndoTransaction& transaction, CPart& part, int indent);
// Each run of that many bars fills a line, so that the layout breaks the lines after them; the runs start at the
// first bar given.
void SetBarsPerLine(CUndoTransaction& transaction, CPart& part, int count, int firstBar = 0, int lastBar = INT_MAX);
void ApplyLayoutToAllBars(CUndoTransaction& transaction, CPart& part, const TFormatRequest::TSpacing& spacing);
// Text styles beyond the standard ones, bar widths and staff sizes, by the percentage (at least 10).
void ScaleAll(CUndoTransaction& transaction, CScore& score, int percent);

// Appends that many lines of that many empty bars (at least one), which share the line's width equally and take the
// layout of the part's last bar.
void AddEmptyLines(CUndoTransaction& transaction, CPart& part, int lineCount, int barsPerLine);

// The largest scale at which the largest page would still hold the score's printable area; 100 without pages.
int FindOptimalScale(const CScore& score);

// The passes that the request asks for, on the part, in one step each; the recognised layout is dropped.
CStatus FormatScore(CUndoTransaction& transaction, CPart& part, const TFormatRequest& request, IProgress& progress);

} // namespace notavio
