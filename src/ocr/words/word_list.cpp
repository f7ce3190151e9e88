#include "ocr/words/word_list.h"

#include <algorithm>

namespace notavio {

namespace {

constexpr int kCaseDistance = 'a' - 'A';
constexpr std::size_t kMaxEntryLength = 100;

bool IsCapital(int code)
{
    constexpr int kFirstAccented = 0xC0;
    constexpr int kLastAccented = 0xDE;
    constexpr int kMultiplicationSign = 0xD7;
    return (code >= 'A' && code <= 'Z') ||
           (code >= kFirstAccented && code <= kLastAccented && code != kMultiplicationSign);
}

unsigned char CodeOf(char letter)
{
    return static_cast<unsigned char>(letter);
}

bool IsWildcard(char letter)
{
    return kWildcardMarks.find(letter) != std::string_view::npos;
}

} // namespace

char ToLowerLetter(char letter)
{
    return IsCapital(CodeOf(letter)) ? static_cast<char>(letter + kCaseDistance) : letter;
}

char ToUpperLetter(char letter)
{
    return IsCapital(CodeOf(letter) - kCaseDistance) ? static_cast<char>(letter - kCaseDistance) : letter;
}

std::string WithoutBars(std::string_view word)
{
    std::string letters(word);
    std::erase(letters, kSyllableBar);
    return letters;
}

void CWordList::AddWord(std::string_view entry)
{
    const std::string letters = WithoutBars(entry);
    if (letters.empty() || letters.size() > kMaxEntryLength)
        return;

    if (m_letterIndex.size() <= letters.size())
        m_letterIndex.resize(letters.size() + 1);
    std::vector<TEntriesByLetter>& positions = m_letterIndex[letters.size()];
    positions.resize(letters.size());
    for (std::size_t position = 0; position < letters.size(); ++position)
        positions[position][CodeOf(ToLowerLetter(letters[position]))].push_back(static_cast<int>(m_entries.size()));
    m_entries.emplace_back(entry);
}

std::vector<int> CWordList::Lookup(std::string_view word, int syllableCount, std::size_t maxMatches) const
{
    if (word.size() >= m_letterIndex.size() || m_letterIndex[word.size()].empty())
        return {};

    // The rarest letter leaves the fewest entries to compare.
    std::string lowerWord(word);
    const std::vector<int>* candidates = nullptr;
    for (std::size_t position = 0; position < word.size(); ++position) {
        lowerWord[position] = ToLowerLetter(word[position]);
        const std::vector<int>& entries = m_letterIndex[word.size()][position][CodeOf(lowerWord[position])];
        if (!IsWildcard(word[position]) && (!candidates || entries.size() < candidates->size()))
            candidates = &entries;
    }

    std::vector<int> matches;
    for (std::size_t next = 0; candidates && next < candidates->size() && matches.size() < maxMatches; ++next) {
        if (Matches((*candidates)[next], lowerWord, syllableCount))
            matches.push_back((*candidates)[next]);
    }
    return matches;
}

bool CWordList::Matches(int index, std::string_view lowerWord, int syllableCount) const
{
    std::size_t position = 0;
    int syllables = 1;
    for (const char letter : m_entries[index]) {
        if (letter == kSyllableBar) {
            ++syllables;
            continue;
        }
        const char wanted = lowerWord[position++];
        if (wanted != ToLowerLetter(letter) && !IsWildcard(wanted))
            return false;
    }
    return syllableCount <= kAnySyllableCount || syllables == syllableCount;
}

} // namespace notavio
