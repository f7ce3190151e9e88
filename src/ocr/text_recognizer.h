// The way into text recognition: reads the text of a region, one glyph box, or one digit from a bilevel page.
// Rectangles are page pixels and may reach beyond the page. A recogniser is cheap to make and holds the results of
// its latest reading; the models are constant and shared, so recognisers on different threads need no lock.
#pragma once

#include "ocr/reading/ocr_engine.h"

namespace notavio {

class CImage;
class IProgress;

class CTextRecognizer {
public:
    // Fills the characters and the words.
    void RecognizeRegion(const CImage& page, const TRect& region);

    // The same for the glyphs that lie wholly inside one of the bands, which run from top to bottom. Knows umlauts.
    void RecognizeBands(const CImage& page, const std::vector<TRect>& bands, IProgress& progress);

    // Takes all the ink in the box for one glyph. Leaves one character, "*" when it is unreadable, and no words.
    void ReadBox(const CImage& page, const TRect& box);

    // The digit in a box that is cut tightly around it, or -1.
    static int ReadNumber(const CImage& page, const TRect& box);

    const std::vector<COcrItem>& GetCharacters() const { return m_engine.GetCharacters(); }
    // From the top. Readers may mark words as used or take them away.
    std::vector<TOcrWordLine>& GetWords() { return m_engine.GetWordLines(); }
    const std::vector<TOcrWordLine>& GetWords() const { return m_engine.GetWordLines(); }

    // Crowded lyrics run together at their hyphens. Gives "Ge-lieb" as "Ge", "-" and "lieb", each with its own box.
    std::vector<COcrItem> SplitAtHyphens(const COcrItem& word) const;

    // By the lineId of a word; 0 and -1 for an unknown line.
    int GetLineCapHeight(int lineId) const;
    int GetLineTop(int lineId) const;

private:
    COcrEngine m_engine;
};

} // namespace notavio
