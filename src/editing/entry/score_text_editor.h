// The text of an edit in place: lines of characters, a caret and a selection, changed by keys and typed characters.
// The score view shows it over the page and hands the result back to the score when the edit ends.
//
// Columns count characters, not bytes, so every script is edited alike.

#pragma once

#include "model/symbols/styled_text.h"

#include <string>
#include <vector>

namespace notavio {

// The keys that the editor knows.
enum class EditKey { Backspace, Enter, PageUp, PageDown, End, Home, Left, Up, Right, Down, Delete };

struct TTextPlace {
    int column = 0;
    int line = 0;

    bool operator==(const TTextPlace&) const = default;
    auto operator<=>(const TTextPlace& other) const
    {
        return line != other.line ? line <=> other.line : column <=> other.column;
    }
};

class CScoreTextEditor {
public:
    explicit CScoreTextEditor(const CStyledText& text = {});

    CStyledText GetText() const;
    const std::vector<std::u32string>& GetLines() const { return m_lines; }
    int GetStyle() const { return m_style; }
    void SetStyle(int style) { m_style = style; }
    bool IsModified() const { return m_modified; }
    void SetModified() { m_modified = true; }

    TTextPlace GetCaret() const { return m_caret; }
    void SetCaret(TTextPlace place, bool extendSelection);
    bool HasSelection() const { return m_anchor != m_caret; }
    // Start and end of the selection, in text order.
    std::pair<TTextPlace, TTextPlace> GetSelection() const;
    bool IsCaretAtStart() const { return m_caret == TTextPlace{}; }
    bool IsCaretAtEnd() const;

    void OnKey(EditKey key, bool shift);
    // False for control characters, which are not typed.
    bool OnChar(char32_t character);
    void DeleteSelection();
    // Lines joined with CR LF, as the clipboard has them.
    std::string GetSelectedText() const;
    // Line feeds break lines; other control characters are dropped.
    void Paste(std::string_view text);

    // For lyrics: the character that follows the syllable.
    char GetSeparator() const { return m_separator; }
    void SetSeparator(char separator) { m_separator = separator; }

private:
    void Clamp(TTextPlace& place) const;
    void DeleteBackwards();
    void DeleteForwards();
    void Insert(char32_t character);

    std::vector<std::u32string> m_lines{std::u32string()};
    int m_style = 0;
    TTextPlace m_caret;
    TTextPlace m_anchor;
    bool m_modified = false;
    char m_separator = ' ';
};

} // namespace notavio
