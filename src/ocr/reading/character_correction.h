// Repairs that need the line a character stands in.
#pragma once

#include "ocr/ocr_item.h"

namespace notavio {

class CGlyphReader;
class TOcrLine;

// Reads neighbouring pieces again as one glyph, where a letter seems to have come apart.
void MergeBrokenGlyphs(const TOcrLine& line, CGlyphReader& reader, std::vector<COcrItem>& characters);

// Tells commas, underscores and capitals by their place and size, and gives a rejected glyph the mark of its size.
void CorrectCharacter(const TOcrLine& line, CGlyphReader& reader, COcrItem& character);

} // namespace notavio
