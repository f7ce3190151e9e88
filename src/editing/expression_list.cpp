#include "editing/expression_list.h"

#include "base/files.h"
#include "base/text.h"

namespace notavio {
namespace {

constexpr std::size_t kShortestEntry = 4;
constexpr std::string_view kLanguageNames[kExpressionLanguageCount] = {"@italian", "@german", "@french", "@english"};

} // namespace

bool CExpressionList::Load(const std::filesystem::path& path)
{
    const CResult<TBytes> bytes = ReadFile(path);
    if (!bytes)
        return false;
    Parse(DecodeStoredText({reinterpret_cast<const char*>(bytes->data()), bytes->size()}));
    return true;
}

void CExpressionList::Parse(std::string_view text)
{
    ExpressionLanguage language = ExpressionLanguage::Italian;
    for (const std::string_view raw : Split(text, '\n')) {
        const std::string_view line = Trim(raw);
        if (line.size() < kShortestEntry)
            continue;
        if (line.front() == '@') {
            const std::string name = ToLowerAscii(line);
            for (int index = 0; index < kExpressionLanguageCount; ++index)
                if (name == kLanguageNames[index])
                    language = static_cast<ExpressionLanguage>(index);
            continue;
        }
        const std::size_t bar = line.find('|');
        if (bar == std::string_view::npos)
            m_entries.push_back({language, {}, std::string(line)});
        else
            m_entries.push_back({language, std::string(line.substr(0, bar)), std::string(line.substr(bar + 1))});
    }
}

const TExpression* CExpressionList::Find(std::string_view term) const
{
    for (const TExpression& entry : m_entries)
        if (entry.term == term)
            return &entry;
    return nullptr;
}

ExpressionLanguage CExpressionList::FindLanguage(std::string_view term) const
{
    const TExpression* entry = Find(term);
    return entry ? entry->language : ExpressionLanguage::Italian;
}

std::string CExpressionList::GetMeaning(std::string_view term) const
{
    const TExpression* entry = Find(term);
    return entry ? entry->meaning : std::string();
}

std::vector<std::string> CExpressionList::GetTerms(ExpressionLanguage language) const
{
    std::vector<std::string> terms;
    for (const TExpression& entry : m_entries)
        if (entry.language == language)
            terms.push_back(entry.term);
    return terms;
}

std::filesystem::path GetExpressionFilePath()
{
    return GetProgramFilePath("expressions.dat");
}

} // namespace notavio
