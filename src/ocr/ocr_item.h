// What text recognition hands out: a character or a word with its box on the page, and lines of words.
//
// While it is being read, text is Windows-1252, one byte per glyph; GetText() gives the UTF-8 that a score holds.
// Glyphs that could not be read appear as marks: "~" narrow, "@" small, "^" tall, "$" descending, "*" anything.
#pragma once

#include "base/geometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace notavio {

// Ordered: a word takes the highest status of its characters.
enum class OcrStatus {
    OutOfRange = -2, // classified, but unlike everything its class was trained on
    Rejected = -1,
    Accepted = 1,
    LaterPiece = 2,    // the second or a later character cut from one glyph
    SecondReading = 3, // accepted only together with the other ink in its box
};

struct COcrItem {
    TRect rect;
    std::string text = "*";
    std::string alternative; // what a rejected glyph came closest to
    OcrStatus status = OcrStatus::Rejected;
    int lineId = 0;
    int lineNumber = 0; // 101 for the top line, then counting down the page
    int italic = 0;     // the number of italic glyphs
    int inkCount = 0;
    bool used = false; // the word has become a symbol

    bool IsAccepted() const { return status >= OcrStatus::Accepted; }
    bool IsRejected() const { return !IsAccepted(); }
    bool IsMostlyItalic() const { return 2 * italic > static_cast<int>(text.size()); }

    bool HasAnyOf(std::string_view characters) const { return text.find_first_of(characters) != std::string::npos; }
    bool HasAlternativeOf(std::string_view characters) const
    {
        return alternative.find_first_of(characters) != std::string::npos;
    }
    // A letter, a digit, "&" or the flat sign: something that punctuation or debris alone would not give.
    bool IsReadable() const;

    std::string GetText() const;
};

struct TOcrWordLine {
    std::vector<COcrItem> words; // left to right
    TRect box;                   // of the first word

    bool IsItalic() const;
    // UTF-8, each word followed by a space.
    std::string GetText() const;
};

} // namespace notavio
