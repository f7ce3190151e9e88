// Builds an XML text in memory: UTF-8, one element to a line, a tab for each level and CR LF between the lines.

#pragma once

#include "base/result.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace notavio {

// One with an empty value is left out.
struct TXmlAttribute {
    TXmlAttribute(std::string_view attribute, std::string_view text) : name(attribute), value(text) {}
    TXmlAttribute(std::string_view attribute, int number) : name(attribute), value(std::to_string(number)) {}

    std::string_view name;
    std::string value;
};

using TXmlAttributes = std::initializer_list<TXmlAttribute>;

class CXmlWriter {
public:
    void WriteDeclaration(bool standalone);
    void WriteDocType(std::string_view text);
    void WriteSeparatorComment();

    void OpenElement(std::string_view name, TXmlAttributes attributes = {});
    // Characters that XML cannot hold are dropped.
    void WriteText(std::string_view text);
    void CloseElement();

    void WriteEmptyElement(std::string_view name, TXmlAttributes attributes = {});
    void WriteTextElement(std::string_view name, std::string_view text, TXmlAttributes attributes = {});
    void WriteIntElement(std::string_view name, long long value);
    // With two decimals.
    void WriteDoubleElement(std::string_view name, double value);

    const std::string& GetText() const { return m_text; }
    CStatus SaveToFile(const std::filesystem::path& path) const;

private:
    struct TOpenElement {
        std::string name;
        bool hasChildren = false;
    };

    void WriteNewLine();
    void BeginTag(std::string_view name, TXmlAttributes attributes);
    void WriteChar(char32_t character);

    std::string m_text;
    std::vector<TOpenElement> m_openElements;
};

// An element that stays open for as long as the scope lasts.
class CXmlScope {
public:
    CXmlScope(CXmlWriter& writer, std::string_view name, TXmlAttributes attributes = {}) : m_writer(writer)
    {
        writer.OpenElement(name, attributes);
    }
    CXmlScope(const CXmlScope&) = delete;
    CXmlScope& operator=(const CXmlScope&) = delete;
    ~CXmlScope() { m_writer.CloseElement(); }

private:
    CXmlWriter& m_writer;
};

} // namespace notavio
