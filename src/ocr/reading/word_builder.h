// Joins the characters of a line into words by the line's own letter and word spacing.
#pragma once

#include "ocr/ocr_item.h"

namespace notavio {

class CGlyphReader;
class TOcrLine;

// Left to right. The characters are corrected in place on the way; words with nothing readable are dropped.
std::vector<COcrItem> BuildWords(const TOcrLine& line, CGlyphReader& reader, std::vector<COcrItem>& characters);

// Decides between O and 0, and between l, I and 1, by the rest of the word.
void FixLookAlikes(std::string& word);

} // namespace notavio
