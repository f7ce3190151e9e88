// Reads one patch of ink into characters. Dots and dashes are told by their shape, the rest is classified; what is
// rejected is tried again with the other ink in its box, and then cut in two as a pair of touching letters.
#pragma once

#include "ocr/classifiers/digit_classifier.h"
#include "ocr/classifiers/letter_tree.h"
#include "ocr/glyphs/glyph_picture.h"
#include "ocr/ocr_item.h"

#include <optional>

namespace notavio {

struct TGlyphComponent;

class CGlyphReader {
public:
    // The source holds all the ink of the region being read; its corner lies at the origin on the page.
    // Boxes that come in with a glyph are relative to the source, all others are page coordinates.
    CGlyphReader(const CImage& source, TPoint origin, const TLetterModel& letters = kLetterModel);

    // Left to right, or one rejected item. Empty for the dots of an umlaut, which go with their letter.
    std::vector<COcrItem> ReadBox(const TGlyphComponent& glyph, bool allowSplit);
    COcrItem ReadDigitBox(const TGlyphComponent& glyph);

    // All the source's ink in the box as one character, when it is accepted.
    std::optional<COcrItem> ReadSource(const TRect& box);
    int CountSourceInk(const TRect& box) const;

    // The column near the middle where paper reaches deepest into the glyph from above or below.
    static int FindSplitColumn(const CPictureInterface& picture);

private:
    // A part of an image, and where that image's corner lies on the page.
    struct TView {
        const CImage& image;
        TPoint corner;
        TRect window;
    };

    struct TReading {
        COcrItem item;
        bool isCharacter = false; // false for slivers too small or too large to count as one
    };

    struct TPieces {
        std::vector<COcrItem> items;
        double score = 0.0; // 1 for letters, less for punctuation, 0 for rejects
    };

    TView ViewOf(const TGlyphComponent& glyph) const;
    std::optional<TReading> ReadByShape(const TView& view);
    TReading ReadWhole(const TView& view);
    COcrItem Classify(const TRect& box) const;
    TPieces ReadGlyph(const TView& view, int inkCount, bool allowSplit, COcrItem& whole);
    TPieces ReadSplit(const TView& view, int inkCount);

    const CImage& m_source;
    TPoint m_origin;
    CSVM m_tree;
    CNormalizedPictureInterface m_picture;
};

} // namespace notavio
