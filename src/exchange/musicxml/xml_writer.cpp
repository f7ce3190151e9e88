#include "exchange/musicxml/xml_writer.h"

#include "base/files.h"
#include "base/text.h"

#include <charconv>

namespace notavio {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kSeparatorLength = 59;

bool IsXmlCharacter(char32_t character)
{
    return character == '\t' || (character >= ' ' && character != 0xFFFE && character != 0xFFFF);
}

} // namespace

void CXmlWriter::WriteDeclaration(bool standalone)
{
    m_text += Format(R"(<?xml version="1.0" encoding="UTF-8" standalone="%s"?>)", standalone ? "yes" : "no");
    m_text += kLineEnd;
}

void CXmlWriter::WriteDocType(std::string_view text)
{
    m_text.append("<!DOCTYPE ").append(text).append(">").append(kLineEnd);
}

void CXmlWriter::WriteSeparatorComment()
{
    m_text.append("<!--").append(kLineEnd).append(kSeparatorLength, '=').append(kLineEnd);
    m_text.append("-->").append(kLineEnd);
}

void CXmlWriter::WriteNewLine()
{
    m_text.append(kLineEnd).append(m_openElements.size(), '\t');
}

void CXmlWriter::BeginTag(std::string_view name, TXmlAttributes attributes)
{
    if (!m_openElements.empty())
        m_openElements.back().hasChildren = true;
    WriteNewLine();
    m_text.append("<").append(name);
    for (const TXmlAttribute& attribute : attributes) {
        if (attribute.value.empty())
            continue;
        m_text.append(" ").append(attribute.name).append("=\"");
        WriteText(attribute.value);
        m_text += '"';
    }
}

void CXmlWriter::OpenElement(std::string_view name, TXmlAttributes attributes)
{
    BeginTag(name, attributes);
    m_text += '>';
    m_openElements.push_back({std::string(name)});
}

void CXmlWriter::CloseElement()
{
    const TOpenElement element = std::move(m_openElements.back());
    m_openElements.pop_back();
    if (element.hasChildren)
        WriteNewLine();
    m_text.append("</").append(element.name).append(">");
}

void CXmlWriter::WriteText(std::string_view text)
{
    for (const char32_t character : ToCodePoints(text))
        WriteChar(character);
}

void CXmlWriter::WriteChar(char32_t character)
{
    switch (character) {
    case '\n': m_text += "&#xa;"; break;
    case '"': m_text += "&quot;"; break;
    case '&': m_text += "&amp;"; break;
    case '\'': m_text += "&apos;"; break;
    case '<': m_text += "&lt;"; break;
    case '>': m_text += "&gt;"; break;
    default:
        if (IsXmlCharacter(character))
            m_text += ToUtf8(character);
    }
}

void CXmlWriter::WriteEmptyElement(std::string_view name, TXmlAttributes attributes)
{
    BeginTag(name, attributes);
    m_text += "/>";
}

void CXmlWriter::WriteTextElement(std::string_view name, std::string_view text, TXmlAttributes attributes)
{
    OpenElement(name, attributes);
    WriteText(text);
    CloseElement();
}

void CXmlWriter::WriteIntElement(std::string_view name, long long value)
{
    WriteTextElement(name, std::to_string(value));
}

// Whatever the user's locale, with a point.
void CXmlWriter::WriteDoubleElement(std::string_view name, double value)
{
    char digits[64];
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::fixed, 2);
    WriteTextElement(name, error == std::errc() ? std::string_view(digits, end - digits) : "0");
}

CStatus CXmlWriter::SaveToFile(const std::filesystem::path& path) const
{
    return WriteFileSafely(path, {reinterpret_cast<const std::uint8_t*>(m_text.data()), m_text.size()});
}

} // namespace notavio
