// Makes a dictionary for correcting recognised text: the words of some lists, in their order, divided into syllables.
//
//     notavio-make-dictionary en|de PATTERNS OUTPUT LIST...
//
// Hyphenation patterns serve printers, who never set off a single letter. Singers do ("mel-o-dy", "A-bend"), so
// what the patterns leave with two sounding vowels is divided once more. A listed word that has bars keeps them.

#include "base/files.h"
#include "base/text.h"
#include "ocr/words/word_list.h"

#include <hyphen.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_set>

namespace notavio {

namespace {

// Longer words are compounds that nobody sings, and they would only slow down loading.
constexpr std::size_t kMaxWordLength = 14;

class CSyllabifier {
public:
    CSyllabifier(HyphenDict* patterns, bool isEnglish) : m_patterns(patterns, hnj_hyphen_free), m_isEnglish(isEnglish)
    {
    }

    // The word is Windows-1252; the lower-case copy decides where the bars go.
    std::string Divide(const std::string& word, const std::string& lower) const
    {
        std::vector<bool> starts = FindPrintersBreaks(lower);
        AddSingersBreaks(lower, starts);
        std::string divided;
        for (std::size_t at = 0; at < word.size(); ++at) {
            if (starts[at])
                divided += kSyllableBar;
            divided += word[at];
        }
        return divided;
    }

private:
    bool IsVowel(std::string_view word, std::size_t at) const
    {
        const bool isGlide = (word[at] == 'u' && at > 0 && word[at - 1] == 'q') || (word[at] == 'y' && at == 0);
        return !isGlide && std::string_view("aeiouy\xE4\xF6\xFC\xE9\xE8").find(word[at]) != std::string_view::npos;
    }

    // Inside an English word only the patterns know whether an e sounds ("love-ly"), so it founds no syllable here.
    bool IsSilent(std::string_view word, std::size_t at, std::size_t pieceEnd) const
    {
        if (!m_isEnglish || word[at] != 'e' || at == 0 || (at + 1 < pieceEnd && IsVowel(word, at + 1)))
            return false;
        const std::string_view rest = word.substr(at + 1, pieceEnd - at - 1);
        const char before = word[at - 1];
        if (before == '\'')
            return true;
        if (before == 'l' && at >= 2 && !IsVowel(word, at - 2) &&
            std::string_view("lrw").find(word[at - 2]) == word.npos)
            return false;
        if (rest == "d")
            return before != 't' && before != 'd';
        if (rest == "s")
            return std::string_view("cghsxz").find(before) == std::string_view::npos;
        return rest.empty() || rest.starts_with('\'');
    }

    std::vector<bool> FindPrintersBreaks(const std::string& lower) const
    {
        const std::string text = m_patterns->utf8 ? Windows1252ToUtf8(lower) : lower;
        std::vector<char> weights(text.size() + 5);
        // Patterns that respell a word at a break, as German ones do, fill these. The breaks alone are wanted.
        char** replacements = nullptr;
        int* positions = nullptr;
        int* cuts = nullptr;
        hnj_hyphen_hyphenate2(m_patterns.get(), text.data(), static_cast<int>(text.size()), weights.data(), nullptr,
                              &replacements, &positions, &cuts);
        if (replacements) {
            for (std::size_t at = 0; at < text.size(); ++at)
                std::free(replacements[at]);
            std::free(replacements);
        }
        std::free(positions);
        std::free(cuts);
        std::vector<bool> starts(lower.size());
        for (std::size_t at = 1; at < lower.size(); ++at)
            starts[at] = (weights[at - 1] & 1) != 0 && lower.find_first_of("aeiouy", at) != std::string::npos;
        return starts;
    }

    void AddSingersBreaks(std::string_view word, std::vector<bool>& starts) const
    {
        std::size_t afterVowel = 0; // in the current piece, or 0 before its first vowel
        for (std::size_t at = 0; at < word.size(); ++at) {
            if (starts[at])
                afterVowel = 0;
            if (!IsVowel(word, at))
                continue;
            const auto pieceEnd = std::find(starts.begin() + std::ptrdiff_t(at) + 1, starts.end(), true);
            if (afterVowel > 0 && afterVowel < at && !IsSilent(word, at, pieceEnd - starts.begin()))
                starts[FindOnset(word, afterVowel, at)] = true;
            afterVowel = at + 1;
        }
    }

    // The last consonant between two vowels opens the second syllable, together with any that it is sounded with.
    std::size_t FindOnset(std::string_view word, std::size_t first, std::size_t vowel) const
    {
        const std::string_view consonants = word.substr(first, vowel - first);
        for (const std::string_view group : {"sch", "ch", "sh", "th", "ph", "qu", "bl", "br", "cl", "cr", "dr", "fl",
                                             "fr", "gl", "gr", "pl", "pr", "tr"}) {
            if (consonants.ends_with(group))
                return vowel - group.size();
        }
        return vowel - 1;
    }

    std::unique_ptr<HyphenDict, void (*)(HyphenDict*)> m_patterns;
    bool m_isEnglish;
};

CStatus MakeDictionary(const std::vector<std::string>& arguments)
{
    if (arguments.size() < 4)
        return TError{"Usage: notavio-make-dictionary en|de PATTERNS OUTPUT LIST..."};
    HyphenDict* patterns = hnj_hyphen_load(arguments[1].c_str());
    if (!patterns)
        return ReadError(arguments[1], "no hyphenation patterns");
    const CSyllabifier syllabifier(patterns, arguments[0] == "en");

    std::unordered_set<std::string> seen;
    std::string entries;
    for (const std::string& list : std::span(arguments).subspan(3)) {
        const CResult<TBytes> bytes = ReadFile(list);
        if (!bytes)
            return bytes.Error();
        std::string words = Utf8ToWindows1252(DecodeStoredText(std::string(bytes->begin(), bytes->end())));
        std::ranges::replace(words, ' ', '\n');
        for (const std::string_view word : Split(words, '\n')) {
            std::string lower = WithoutBars(word);
            std::ranges::transform(lower, lower.begin(), ToLowerLetter);
            // Abbreviations would make almost any misreading look like a word.
            const bool isAbbreviation = lower.size() > 1 && WithoutBars(word).substr(1) != lower.substr(1);
            if (lower.empty() || lower.size() > kMaxWordLength || isAbbreviation || !seen.insert(lower).second)
                continue;
            const bool isDivided = word.size() > lower.size();
            entries += (isDivided ? std::string(word) : syllabifier.Divide(std::string(word), lower)) + '\n';
        }
    }
    const std::string text = Windows1252ToUtf8(entries);
    return WriteFileSafely(arguments[2], TBytes(text.begin(), text.end()));
}

} // namespace

} // namespace notavio

int main(int argc, char** argv)
{
    const notavio::CStatus status = notavio::MakeDictionary({argv + 1, argv + argc});
    if (!status)
        std::fprintf(stderr, "%s\n", status.Error().message.c_str());
    return status ? 0 : 1;
}
