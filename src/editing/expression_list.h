// The musical terms that an expression symbol offers, in Italian, German, French and English, each with its meaning.
// They come from the text file "expressions.dat" beside the program:
//
//     @italian
//     allegro|Quick and lively.
//
// A line that starts with "@" names the language of the lines after it, and the others hold a term and its meaning
// divided by "|". Lines of three characters or fewer are left out.

#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace notavio {

enum class ExpressionLanguage { Italian, German, French, English };
constexpr int kExpressionLanguageCount = 4;

struct TExpression {
    ExpressionLanguage language = ExpressionLanguage::Italian;
    std::string term;
    std::string meaning;
};

class CExpressionList {
public:
    // Appends the entries of the file; false when it cannot be read.
    bool Load(const std::filesystem::path& path);
    // Appends the entries of a text in the file's form.
    void Parse(std::string_view text);

    const std::vector<TExpression>& GetEntries() const { return m_entries; }
    // Of the first entry with exactly this term; Italian, and empty, when there is none.
    ExpressionLanguage FindLanguage(std::string_view term) const;
    std::string GetMeaning(std::string_view term) const;
    // In file order.
    std::vector<std::string> GetTerms(ExpressionLanguage language) const;

private:
    const TExpression* Find(std::string_view term) const;

    std::vector<TExpression> m_entries;
};

std::filesystem::path GetExpressionFilePath();

} // namespace notavio
