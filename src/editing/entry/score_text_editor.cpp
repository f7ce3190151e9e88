#include "editing/entry/score_text_editor.h"

#include "base/text.h"

namespace notavio {
namespace {

constexpr char32_t kFirstPrintable = 32;
constexpr char32_t kDeleteCharacter = 127;

} // namespace

CScoreTextEditor::CScoreTextEditor(const CStyledText& text) : m_style(text.GetStyle())
{
    m_lines.clear();
    for (const std::string& line : text.GetLines())
        m_lines.push_back(ToCodePoints(line));
    if (m_lines.empty())
        m_lines.emplace_back();
}

CStyledText CScoreTextEditor::GetText() const
{
    std::string text;
    for (std::size_t index = 0; index < m_lines.size(); ++index)
        text += (index > 0 ? "\n" : "") + ToUtf8(m_lines[index]);
    return CStyledText(text, m_style);
}

void CScoreTextEditor::Clamp(TTextPlace& place) const
{
    place.line = std::clamp(place.line, 0, static_cast<int>(m_lines.size()) - 1);
    place.column = std::clamp(place.column, 0, static_cast<int>(m_lines[place.line].size()));
}

void CScoreTextEditor::SetCaret(TTextPlace place, bool extendSelection)
{
    Clamp(place);
    m_caret = place;
    if (!extendSelection)
        m_anchor = place;
}

std::pair<TTextPlace, TTextPlace> CScoreTextEditor::GetSelection() const
{
    return m_anchor < m_caret ? std::pair(m_anchor, m_caret) : std::pair(m_caret, m_anchor);
}

bool CScoreTextEditor::IsCaretAtEnd() const
{
    return m_caret.line == static_cast<int>(m_lines.size()) - 1 &&
           m_caret.column == static_cast<int>(m_lines.back().size());
}

void CScoreTextEditor::OnKey(EditKey key, bool shift)
{
    if (shift && !HasSelection())
        m_anchor = m_caret;
    TTextPlace place = m_caret;
    const int lastLine = static_cast<int>(m_lines.size()) - 1;
    switch (key) {
    case EditKey::Backspace: DeleteBackwards(); return;
    case EditKey::Delete: DeleteForwards(); return;
    case EditKey::Enter:
        DeleteSelection();
        m_lines.insert(m_lines.begin() + m_caret.line + 1, m_lines[m_caret.line].substr(m_caret.column));
        m_lines[m_caret.line].erase(m_caret.column);
        m_modified = true;
        SetCaret({0, m_caret.line + 1}, false);
        return;
    case EditKey::PageUp: place.line = 0; break;
    case EditKey::PageDown: place.line = lastLine; break;
    case EditKey::End: place.column = static_cast<int>(m_lines[place.line].size()); break;
    case EditKey::Home: place.column = 0; break;
    case EditKey::Left:
        if (place.column > 0)
            --place.column;
        else if (place.line > 0)
            place = {static_cast<int>(m_lines[place.line - 1].size()), place.line - 1};
        break;
    case EditKey::Right:
        if (place.column < static_cast<int>(m_lines[place.line].size()))
            ++place.column;
        else if (place.line < lastLine)
            place = {0, place.line + 1};
        break;
    case EditKey::Up: --place.line; break;
    case EditKey::Down: ++place.line; break;
    }
    SetCaret(place, shift);
}

bool CScoreTextEditor::OnChar(char32_t character)
{
    if (character < kFirstPrintable || character == kDeleteCharacter)
        return false;
    DeleteSelection();
    Insert(character);
    return true;
}

void CScoreTextEditor::Insert(char32_t character)
{
    m_lines[m_caret.line].insert(m_lines[m_caret.line].begin() + m_caret.column, character);
    m_modified = true;
    SetCaret({m_caret.column + 1, m_caret.line}, false);
}

void CScoreTextEditor::DeleteBackwards()
{
    if (HasSelection()) {
        DeleteSelection();
        return;
    }
    if (m_caret.column > 0) {
        m_lines[m_caret.line].erase(m_caret.column - 1, 1);
        SetCaret({m_caret.column - 1, m_caret.line}, false);
    } else if (m_caret.line > 0) {
        const int column = static_cast<int>(m_lines[m_caret.line - 1].size());
        m_lines[m_caret.line - 1] += m_lines[m_caret.line];
        m_lines.erase(m_lines.begin() + m_caret.line);
        SetCaret({column, m_caret.line - 1}, false);
    } else {
        return;
    }
    m_modified = true;
}

void CScoreTextEditor::DeleteForwards()
{
    if (HasSelection()) {
        DeleteSelection();
        return;
    }
    std::u32string& line = m_lines[m_caret.line];
    if (m_caret.column < static_cast<int>(line.size())) {
        line.erase(m_caret.column, 1);
    } else if (m_caret.line < static_cast<int>(m_lines.size()) - 1) {
        line += m_lines[m_caret.line + 1];
        m_lines.erase(m_lines.begin() + m_caret.line + 1);
    } else {
        return;
    }
    m_modified = true;
}

void CScoreTextEditor::DeleteSelection()
{
    if (!HasSelection())
        return;
    const auto [start, end] = GetSelection();
    std::u32string& first = m_lines[start.line];
    const std::u32string rest = m_lines[end.line].substr(end.column);
    first.erase(start.column);
    first += rest;
    m_lines.erase(m_lines.begin() + start.line + 1, m_lines.begin() + end.line + 1);
    m_modified = true;
    SetCaret(start, false);
}

std::string CScoreTextEditor::GetSelectedText() const
{
    const auto [start, end] = GetSelection();
    std::u32string text;
    for (int line = start.line; line <= end.line; ++line) {
        const int from = line == start.line ? start.column : 0;
        const int to = line == end.line ? end.column : static_cast<int>(m_lines[line].size());
        text += m_lines[line].substr(from, to - from);
        if (line < end.line)
            text += U"\r\n";
    }
    return ToUtf8(text);
}

void CScoreTextEditor::Paste(std::string_view text)
{
    for (const char32_t character : ToCodePoints(text)) {
        if (character == U'\n')
            OnKey(EditKey::Enter, false);
        else
            OnChar(character);
    }
}

} // namespace notavio
