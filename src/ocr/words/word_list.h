// The words of one language with their syllables, indexed for look-ups in which some letters are unknown.
// Text here is Windows-1252, so that one byte is one letter.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace notavio {

// Stand for any one letter in a look-up.
constexpr std::string_view kWildcardMarks = "*@^$";
constexpr char kSyllableBar = '|';
constexpr int kAnySyllableCount = 0;

char ToLowerLetter(char letter);
char ToUpperLetter(char letter);
std::string WithoutBars(std::string_view word);

class CWordList {
public:
    // With bars between its syllables: "mel|o|dy".
    void AddWord(std::string_view entry);

    bool IsEmpty() const { return m_entries.empty(); }
    const std::string& GetWord(int index) const { return m_entries.at(index); }

    // The first entries that match without regard to case, in the order in which they were added.
    // Nothing matches a word that is empty or all wildcards.
    std::vector<int> Lookup(std::string_view word, int syllableCount, std::size_t maxMatches) const;

private:
    // For one position in words of one length: the entries that have each letter there.
    using TEntriesByLetter = std::array<std::vector<int>, 256>;

    bool Matches(int index, std::string_view lowerWord, int syllableCount) const;

    std::vector<std::string> m_entries;
    std::vector<std::vector<TEntriesByLetter>> m_letterIndex; // [length][position]
};

} // namespace notavio
