// A whole XML file as a small tree of elements and attributes, for readers that walk a document rather than a stream.
// Names, values and texts are UTF-8 as the parser delivers them: references are replaced once, nothing else changes.

#pragma once

#include "base/result.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace notavio {

class CQxXmlDocument;
class CQxXmlElement;

class CQxXmlBase {
public:
    CQxXmlBase(CQxXmlDocument& document, std::string name);
    virtual ~CQxXmlBase() = default;
    CQxXmlBase(const CQxXmlBase&) = delete;
    CQxXmlBase& operator=(const CQxXmlBase&) = delete;

    CQxXmlDocument& GetDocument() const { return m_document; }
    const std::string& GetName() const { return m_name; }

private:
    CQxXmlDocument& m_document;
    std::string m_name;
};

class CQxXmlAttribute final : public CQxXmlBase {
public:
    CQxXmlAttribute(CQxXmlDocument& document, CQxXmlElement& element, std::string name, std::string value);

    const std::string& GetValue() const { return m_value; }
    CQxXmlElement& GetElement() const { return m_element; }
    CQxXmlAttribute* GetNext() const { return m_next; }

private:
    friend class CQxXmlElement;

    std::string m_value;
    CQxXmlElement& m_element;
    CQxXmlAttribute* m_next = nullptr;
    CQxXmlAttribute* m_previous = nullptr;
};

class CQxXmlElement final : public CQxXmlBase {
public:
    // Becomes the parent's last child.
    CQxXmlElement(CQxXmlDocument& document, CQxXmlElement* parent, std::string name);

    CQxXmlElement* GetParent() const { return m_parent; }
    CQxXmlElement* GetFirstChild() const { return m_firstChild; }
    CQxXmlElement* GetNextSibling() const { return m_nextSibling; }
    CQxXmlElement* GetPreviousSibling() const { return m_previousSibling; }
    int GetChildCount() const { return m_childCount; }
    // The first child of that name, or null.
    CQxXmlElement* FindChild(std::string_view name) const;

    // False, leaving the value as it was, when the element has no such attribute.
    bool GetAttribute(std::string_view name, std::string& value) const;
    // Empty when there is none.
    std::string GetAttribute(std::string_view name) const;
    CQxXmlAttribute* GetFirstAttribute() const { return m_firstAttribute; }

    // All character data directly inside, in document order, white space included.
    const std::string& GetText() const { return m_text; }
    void AppendText(std::string_view text) { m_text += text; }

private:
    friend class CQxXmlAttribute;

    CQxXmlElement* m_parent = nullptr;
    CQxXmlElement* m_nextSibling = nullptr;
    CQxXmlElement* m_previousSibling = nullptr;
    CQxXmlElement* m_firstChild = nullptr;
    CQxXmlElement* m_lastChild = nullptr;
    CQxXmlAttribute* m_firstAttribute = nullptr;
    CQxXmlAttribute* m_lastAttribute = nullptr;
    int m_childCount = 0;
    std::string m_text;
};

class CQxXmlDocument {
public:
    // Deeper nesting than this is refused; no document in use comes near it.
    static constexpr int kMaxDepth = 256;

    CQxXmlDocument() = default;
    CQxXmlDocument(const CQxXmlDocument&) = delete;
    CQxXmlDocument& operator=(const CQxXmlDocument&) = delete;
    ~CQxXmlDocument() { Clear(); }

    // On failure the message gives the reason and the line, and the document is left empty. Entities outside the
    // file are never loaded.
    CStatus Load(const std::filesystem::path& path);
    CStatus LoadText(std::string_view text);
    void Clear();

    CQxXmlElement* GetRoot() const { return m_root; }

private:
    struct TParseContext;

    // Every node belongs to the document, in the order of creation.
    template <class T, class... TArgs>
    T& CreateNode(TArgs&&... args);

    template <class TFeed>
    CStatus Parse(const TFeed& feed);
    static void OnStartElement(void* data, const char* name, const char** attributes);
    static void OnEndElement(void* data, const char* name);
    static void OnCharacterData(void* data, const char* text, int length);

    CQxXmlElement* m_root = nullptr;
    std::vector<std::unique_ptr<CQxXmlBase>> m_nodes;
};

// Helpers for reading documents whose texts may carry white space around a word or number.
std::string_view TrimmedText(const CQxXmlElement& element);
// Reading stops at the first character that is not part of the number; text without a number reads as the fallback.
long long ReadInteger(std::string_view text, long long fallback = 0);
double ReadDecimal(std::string_view text, double fallback = 0);

} // namespace notavio
