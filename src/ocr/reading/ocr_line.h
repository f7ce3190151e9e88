// One line of text as it grows from left to right, with what its letters reveal about it: the baseline, the heights
// of small and tall letters, the spacing of letters and of words. All in page pixels.
#pragma once

#include "ocr/ocr_item.h"

#include <optional>

namespace notavio {

// Sorts measurements into a small and a large kind as they arrive. A mean of 0 stands for none yet.
class CTwoClusters {
public:
    void Add(int value);

    int GetSmall() const { return m_small.mean; }
    int GetLarge() const { return m_large.mean; }

private:
    struct TCluster {
        int mean = 0;
        int count = 0;

        void Absorb(const TCluster& other);
    };

    TCluster m_small;
    TCluster m_large;
};

class TOcrLine {
public:
    // Starts with an accepted character, which it marks as its own.
    TOcrLine(int id, COcrItem& first);

    // May recognise the character as a comma or an apostrophe.
    void AddCharacter(COcrItem& character);

    bool Fits(const COcrItem& character) const;
    // A small mark that reaches into the line from above.
    bool HangsAt(const COcrItem& character) const;

    double BaselineAt(int x) const;
    bool HasDescender(const COcrItem& character) const;
    bool IsCapitalHeight(const COcrItem& character) const;
    bool IsPlacedLikeComma(const COcrItem& character) const;
    // Clearly lower than a letter that should reach the capital line or below the baseline.
    bool IsShortForTallLetter(const COcrItem& character) const;

    void FixUnderscore(COcrItem& character) const;
    void FixPeriod(COcrItem& character) const;
    void FixLowercaseP(COcrItem& character) const;

    int GetId() const { return m_id; }
    // Its right edge is the line's; its top and bottom are those of the latest regular letter.
    const TRect& GetBox() const { return m_box; }
    int GetStartRow() const { return m_startRow; }
    int GetMeanWidth() const { return m_meanWidth; }
    int GetMeanHeight() const { return m_meanHeight; }
    const CTwoClusters& GetGaps() const { return m_gaps; }
    TPoint GetFirstLetterPos() const;
    int EstimateCapHeight() const;

private:
    void FixCommaApostrophe(COcrItem& character) const;
    void NoteBaseline(const COcrItem& character);
    void NoteCapital(const COcrItem& character);
    std::optional<bool> RestsOnBaseline(const COcrItem& mark) const;

    int m_id;
    TRect m_box;
    int m_startRow; // the baseline at the line's beginning
    bool m_lastIsPunctuation;
    CTwoClusters m_gaps;
    CTwoClusters m_heights;
    int m_regularCount = 0;
    int m_meanWidth = 0;
    int m_meanHeight = 0;
    int m_capitalCount = 0;
    int m_capitalHeightSum = 0;
    std::optional<TPoint> m_baselineStart;
    std::optional<TPoint> m_baselineEnd;
    std::optional<TPoint> m_firstLetter;
};

} // namespace notavio
