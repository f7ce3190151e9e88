// Printed letters, and things that are not one letter, cut out and measured as text recognition does it.
#pragma once

#include "ocr/glyphs/glyph_component.h"
#include "tools/train_ocr/sketch.h"
#include "tools/train_ocr/training.h"

namespace notavio {

struct TPrintedGlyph {
    TGlyphComponent glyph;
    char32_t character; // 0 for what is not one character
};

// The size of an em for type of 7 to 24 points, more often small than large.
double PickEmSize(CRandom& random);

// The segmenter's glyph. A letter that has come apart is put together, as the engine's second reading does.
std::optional<TGlyphComponent> CutGlyph(const CImage& image);
TFeatures MeasureGlyph(const CImage& image, const TRect& window);

// What a character should be read as: the tree has one class for shapes that only their context tells apart.
char GetClassOf(char32_t character, const TFace& face);

// Every character once. Distortion makes up for the faces that we do not have.
std::vector<TPrintedGlyph> PrintAlphabet(const TFace& face, const CFont& font, bool distort, CRandom& random);

struct TTouchingLetters {
    TGlyphComponent glyph;
    std::u32string text;
    double joint; // the column where the first letter ends
};

std::optional<TTouchingLetters> PrintTouchingLetters(const CFont& font, int count, CRandom& random);

TSamples MakeLetterSamples();

} // namespace notavio
