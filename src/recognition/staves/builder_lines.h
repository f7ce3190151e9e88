// The lines from which the staff builder makes staves. All values are page pixels.
#pragma once

#include "recognition/page/run_length_image.h"

namespace notavio {

struct TBuilderStaff;

struct TBuilderLine {
    std::vector<TRect> segments; // From left to right. A line that has been given up has none.
    TRect rect;
    int meanRow = 0;
    TBuilderStaff* staff = nullptr;

    // Brings the rectangle and the mean row up to date.
    void Update();
    void Clip(const TRect& bounds);
    // Makes neighbouring segments meet, with a joint between them.
    void CloseGaps();
    // Takes over the part of the other line that lies further right, and gives that line up.
    void Join(TBuilderLine& other);
    int RowAt(int x) const;
};

// The page without the dark borders of a scan and without its blank margins.
TRect FindMusicArea(const CRunLengthImage& runs);

// The thin horizontal pieces of ink in the area.
std::vector<TRect> ScanStrips(const CRunLengthImage& runs, const TRect& area);

// Chains segments into lines of at least the given width, ordered by row.
std::vector<TBuilderLine> BuildLines(std::vector<TRect> segments, int minWidth);

// Weighted by width.
double MeanThickness(std::span<const TRect> segments);

} // namespace notavio
