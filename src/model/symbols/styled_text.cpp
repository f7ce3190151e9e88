#include "model/symbols/styled_text.h"

#include "base/text.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"

namespace notavio {
namespace {

bool StartsCharacter(const std::string& text, std::size_t offset)
{
    return offset == text.size() || (static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80;
}

} // namespace

CStyledText::CStyledText(std::string_view text, int style) : m_style(style)
{
    for (const char character : text) {
        if (character == '\n')
            m_lines.emplace_back();
        else if (character != '\r')
            m_lines.back() += character;
    }
}

std::string CStyledText::GetText() const
{
    std::string text = m_lines.front();
    for (int line = 1; line < GetLineCount(); ++line)
        text += '\n' + m_lines[line];
    return text;
}

bool CStyledText::IsBlank() const
{
    return std::ranges::all_of(
        m_lines, [](const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; });
}

bool CStyledText::HasPlace(int offset, int line) const
{
    return line >= 0 && line < GetLineCount() && offset >= 0 && offset <= std::ssize(m_lines[line]) &&
           StartsCharacter(m_lines[line], offset);
}

void CStyledText::InsertChar(int offset, int line, char32_t character)
{
    if (HasPlace(offset, line))
        m_lines[line].insert(offset, ToUtf8(character));
}

void CStyledText::DeleteChar(int offset, int line)
{
    if (!HasPlace(offset, line))
        return;
    do
        m_lines[line].erase(offset, 1);
    while (!StartsCharacter(m_lines[line], offset));
}

void CStyledText::SplitLine(int offset, int line)
{
    if (!HasPlace(offset, line))
        return;
    m_lines.insert(m_lines.begin() + line + 1, m_lines[line].substr(offset));
    m_lines[line].resize(offset);
}

void CStyledText::JoinLines(int line)
{
    if (line < 0 || line >= GetLineCount() - 1)
        return;
    m_lines[line] += m_lines[line + 1];
    m_lines.erase(m_lines.begin() + line + 1);
}

void CStyledText::Read(CENFReadStream& stream)
{
    m_style = stream.ReadU16();
    const int count = stream.ReadCount(sizeof(std::uint16_t));
    m_lines.assign(std::max(1, count), {});
    for (int line = 0; line < count; ++line)
        m_lines[line] = stream.ReadString();
}

void CStyledText::Write(CENFWriteStream& stream) const
{
    stream.WriteU16(m_style);
    stream.WriteCount(m_lines.size());
    for (const std::string& line : m_lines)
        stream.WriteString(line);
}

} // namespace notavio
