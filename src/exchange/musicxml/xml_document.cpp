#include "exchange/musicxml/xml_document.h"

#include "base/text.h"

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>

namespace notavio {

namespace {

constexpr std::size_t kBlockSize = 1024;
constexpr int kByteValues = 256;

// Files from older programs declare Windows-1252, which the parser does not know by itself.
int OnUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info)
{
    std::string wanted(name);
    std::ranges::transform(wanted, wanted.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (wanted != "windows-1252" && wanted != "cp1252")
        return XML_STATUS_ERROR;
    for (int byte = 0; byte < kByteValues; ++byte) {
        const std::u32string decoded = ToCodePoints(Windows1252ToUtf8(std::string(1, static_cast<char>(byte))));
        info->map[byte] = decoded.size() == 1 ? static_cast<int>(decoded.front()) : -1;
    }
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

} // namespace

CQxXmlBase::CQxXmlBase(CQxXmlDocument& document, std::string name) : m_document(document), m_name(std::move(name)) {}

CQxXmlAttribute::CQxXmlAttribute(CQxXmlDocument& document, CQxXmlElement& element, std::string name, std::string value)
    : CQxXmlBase(document, std::move(name)), m_value(std::move(value)), m_element(element)
{
    m_previous = element.m_lastAttribute;
    if (m_previous)
        m_previous->m_next = this;
    else
        element.m_firstAttribute = this;
    element.m_lastAttribute = this;
}

CQxXmlElement::CQxXmlElement(CQxXmlDocument& document, CQxXmlElement* parent, std::string name)
    : CQxXmlBase(document, std::move(name)), m_parent(parent)
{
    if (!parent)
        return;
    m_previousSibling = parent->m_lastChild;
    if (m_previousSibling)
        m_previousSibling->m_nextSibling = this;
    else
        parent->m_firstChild = this;
    parent->m_lastChild = this;
    ++parent->m_childCount;
}

CQxXmlElement* CQxXmlElement::FindChild(std::string_view name) const
{
    for (CQxXmlElement* child = m_firstChild; child; child = child->m_nextSibling) {
        if (child->GetName() == name)
            return child;
    }
    return nullptr;
}

bool CQxXmlElement::GetAttribute(std::string_view name, std::string& value) const
{
    for (const CQxXmlAttribute* attribute = m_firstAttribute; attribute; attribute = attribute->m_next) {
        if (attribute->GetName() == name) {
            value = attribute->GetValue();
            return true;
        }
    }
    return false;
}

std::string CQxXmlElement::GetAttribute(std::string_view name) const
{
    std::string value;
    GetAttribute(name, value);
    return value;
}

struct CQxXmlDocument::TParseContext {
    CQxXmlDocument& document;
    XML_Parser parser;
    std::vector<CQxXmlElement*> open{};
    std::string failure{};
};

template <class T, class... TArgs>
T& CQxXmlDocument::CreateNode(TArgs&&... args)
{
    auto node = std::make_unique<T>(std::forward<TArgs>(args)...);
    T& created = *node;
    m_nodes.push_back(std::move(node));
    return created;
}

void CQxXmlDocument::Clear()
{
    m_root = nullptr;
    m_nodes.clear();
}

void CQxXmlDocument::OnStartElement(void* data, const char* name, const char** attributes)
{
    auto& context = *static_cast<TParseContext*>(data);
    CQxXmlDocument& document = context.document;
    if (std::ssize(context.open) >= kMaxDepth) {
        context.failure = "the elements are nested too deeply";
        XML_StopParser(context.parser, XML_FALSE);
        return;
    }
    CQxXmlElement* parent = context.open.empty() ? nullptr : context.open.back();
    auto& element = document.CreateNode<CQxXmlElement>(document, parent, name);
    if (!document.m_root)
        document.m_root = &element;
    for (const char** attribute = attributes; attribute[0] && attribute[1]; attribute += 2)
        document.CreateNode<CQxXmlAttribute>(document, element, attribute[0], attribute[1]);
    context.open.push_back(&element);
}

void CQxXmlDocument::OnEndElement(void* data, const char*)
{
    auto& context = *static_cast<TParseContext*>(data);
    if (!context.open.empty())
        context.open.pop_back();
}

// The parser has already replaced every reference, so the text is taken as it comes.
void CQxXmlDocument::OnCharacterData(void* data, const char* text, int length)
{
    auto& context = *static_cast<TParseContext*>(data);
    if (!context.open.empty() && length > 0)
        context.open.back()->AppendText({text, static_cast<std::size_t>(length)});
}

template <class TFeed>
CStatus CQxXmlDocument::Parse(const TFeed& feed)
{
    Clear();
    const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr),
                                                                              XML_ParserFree);
    if (!parser)
        return TError{"there is not enough memory."};
    TParseContext context{*this, parser.get()};
    XML_SetUserData(parser.get(), &context);
    XML_SetElementHandler(parser.get(), OnStartElement, OnEndElement);
    XML_SetCharacterDataHandler(parser.get(), OnCharacterData);
    XML_SetUnknownEncodingHandler(parser.get(), OnUnknownEncoding, nullptr);
    // Neither the document type nor any entity outside the file is fetched.
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    const auto fail = [&](std::string reason) -> CStatus {
        const auto line = XML_GetCurrentLineNumber(parser.get());
        Clear();
        return TError{Format("it is not a well-formed XML document (%s, line %lu).", reason.c_str(),
                             static_cast<unsigned long>(line))};
    };
    const CStatus fed = feed([&](const char* bytes, std::size_t size, bool isLast) -> CStatus {
        if (XML_Parse(parser.get(), bytes, static_cast<int>(size), isLast) == XML_STATUS_OK)
            return {};
        return fail(context.failure.empty() ? XML_ErrorString(XML_GetErrorCode(parser.get())) : context.failure);
    });
    if (!fed)
        return fed;
    if (!m_root)
        return fail("there is no element");
    return {};
}

CStatus CQxXmlDocument::Load(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return TError{"the file cannot be opened."};
    return Parse([&](const auto& parse) -> CStatus {
        char block[kBlockSize];
        while (true) {
            file.read(block, kBlockSize);
            const auto count = static_cast<std::size_t>(file.gcount());
            if (file.bad())
                return TError{"the file cannot be read to its end."};
            const bool isLast = count < kBlockSize;
            if (CStatus parsed = parse(block, count, isLast); !parsed)
                return parsed;
            if (isLast)
                return {};
        }
    });
}

CStatus CQxXmlDocument::LoadText(std::string_view text)
{
    return Parse([&](const auto& parse) -> CStatus {
        for (std::size_t start = 0;; start += kBlockSize) {
            const std::size_t count = std::min(kBlockSize, text.size() - std::min(start, text.size()));
            const bool isLast = start + count >= text.size();
            if (CStatus parsed = parse(text.data() + std::min(start, text.size()), count, isLast); !parsed)
                return parsed;
            if (isLast)
                return {};
        }
    });
}

std::string_view TrimmedText(const CQxXmlElement& element)
{
    return Trim(element.GetText());
}

long long ReadInteger(std::string_view text, long long fallback)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range)
        return text.starts_with('-') ? LLONG_MIN / 2 : LLONG_MAX / 2;
    return error == std::errc() && end != text.data() ? value : fallback;
}

double ReadDecimal(std::string_view text, double fallback)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end != text.data() && std::isfinite(value) ? value : fallback;
}

} // namespace notavio
