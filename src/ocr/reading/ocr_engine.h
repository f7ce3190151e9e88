// Turns the characters read from one region into lines and words, mending on the way what only the context reveals:
// broken letters, commas, capitals, digits.
#pragma once

#include "ocr/reading/ocr_line.h"

namespace notavio {

class CGlyphReader;

class COcrEngine {
public:
    void AddCharacters(const std::vector<COcrItem>& characters);

    // The reader is asked again wherever the line casts doubt on a character.
    void PostProcess(CGlyphReader& reader);

    // By left edge, and after PostProcess() line by line from the top.
    const std::vector<COcrItem>& GetCharacters() const { return m_characters; }
    std::vector<TOcrWordLine>& GetWordLines() { return m_wordLines; }
    const std::vector<TOcrWordLine>& GetWordLines() const { return m_wordLines; }
    const TOcrLine* FindLine(int lineId) const;

private:
    void BuildLines();
    TOcrLine* ChooseLine(const COcrItem& character);
    void OrderByLine();

    std::vector<COcrItem> m_characters;
    std::vector<TOcrLine> m_lines; // a line's id is its index plus 1
    std::vector<TOcrWordLine> m_wordLines;
};

} // namespace notavio
