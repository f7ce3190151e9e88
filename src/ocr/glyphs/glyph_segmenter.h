// Cuts the text of an image into glyphs: drops specks, gives dots and accents to their letters and
// sorts the result into rough lines. Everything is in the pixels of that image.
#pragma once

#include "ocr/glyphs/glyph_component.h"

#include <vector>

namespace notavio {

using TGlyphLine = std::vector<TGlyphComponent>; // left to right

class CGlyphSegmenter {
public:
    // Bands of rows, from top to bottom; only glyphs wholly inside one are kept. Without any, all are.
    void SetRegions(std::vector<TRect> regions);

    std::vector<TGlyphLine> Segment(const CImage& image);

private:
    // What a later component is to an earlier one.
    enum class Kinship { None, DotPair, SameGlyph };

    void KeepInsideRegions();
    void MeasureBelowGaps();
    void MergeMarks();
    Kinship Relate(TGlyphComponent& upper, TGlyphComponent& lower) const;
    void MarkLetterUnderDots(const TGlyphComponent& dots, std::size_t firstCandidate);
    bool IsSolidBlob(TGlyphComponent& component) const;
    bool IsDotPair(TGlyphComponent& a, TGlyphComponent& b) const;
    TGlyphLine ExtractLine(int meanHeight);

    std::vector<TRect> m_regions;
    std::vector<TGlyphComponent> m_components; // sorted by top
    int m_imageHeight = 0;
};

} // namespace notavio
