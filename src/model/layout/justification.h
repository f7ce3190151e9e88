// Shares the width of a line among its bars. Lengths are in page units.
#pragma once

#include <span>
#include <vector>

namespace notavio {

struct TBarDemand {
    int width = 0;    // The bar's own.
    int ownSigns = 0; // How much of that is not note area.
    int insets = 0;   // What the signs take where the bar stands now.
};

struct TJustifyOptions {
    int lineWidth = 0;
    // The widths already include the signs that the line repeats, as those of a scanned page do.
    bool widthsIncludeSigns = false;
    // A last line that is less than half full is not stretched.
    bool isLastLine = false;
};

// The widths at which the bars are shown. Signs keep their size and the note areas stretch or shrink alike, unless
// the widths add up to the line, in which case they were chosen for it and are kept.
std::vector<int> JustifyBars(std::span<const TBarDemand> bars, const TJustifyOptions& options);

} // namespace notavio
