// Lines of text in one of a score's text styles. A place within a line is a byte offset into its UTF-8 text; lines
// and places that do not exist are ignored.

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace notavio {

class CENFReadStream;
class CENFWriteStream;

class CStyledText {
public:
    CStyledText() = default;
    // Breaks the text at line feeds.
    explicit CStyledText(std::string_view text, int style = 0);

    // There is always at least one.
    const std::vector<std::string>& GetLines() const { return m_lines; }
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    // With line feeds between the lines.
    std::string GetText() const;
    bool IsBlank() const;

    int GetStyle() const { return m_style; }
    void SetStyle(int style) { m_style = style; }

    void InsertChar(int offset, int line, char32_t character);
    void DeleteChar(int offset, int line);
    void SplitLine(int offset, int line);
    // Appends the next line to this one.
    void JoinLines(int line);

    void Read(CENFReadStream& stream);
    void Write(CENFWriteStream& stream) const;

    bool operator==(const CStyledText&) const = default;

private:
    bool HasPlace(int offset, int line) const;

    std::vector<std::string> m_lines{std::string()};
    int m_style = 0;
};

} // namespace notavio
