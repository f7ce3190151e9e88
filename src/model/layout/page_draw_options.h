// What a view tells the pages about how to draw themselves. The defaults draw them as they print.
#pragma once

#include "base/geometry.h"

#include <functional>
#include <optional>

namespace notavio {

class CLineStaff;
class CScoreLine;

struct TPageDrawOptions {
    // In device units. Whatever lies well outside is skipped, and gets no display items.
    std::optional<TRectF> visible;
    // The sheet with its outline and shadow.
    bool showPaper = false;
    bool showMargins = false;
    bool showHiddenSymbols = false;
    // Rows that are not active fade. Without this test all are active.
    std::function<bool(const CLineStaff&)> isRowActive;
    // The line that a layout dialog works on is tinted; the marks show how far the room of each row reaches.
    const CScoreLine* tintedLine = nullptr;
    bool showRowMarks = false;
};

} // namespace notavio
