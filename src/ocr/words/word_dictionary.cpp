#include "ocr/words/word_dictionary.h"

#include "base/files.h"
#include "base/progress.h"
#include "base/text.h"

#include <algorithm>

namespace notavio {

namespace {

constexpr std::string_view kAllMarks = "*@^$~";
constexpr std::size_t kNowhere = std::string::npos;

struct TConfusionEntry {
    std::string_view recognised;
    std::string_view meant;
};

// In the order in which they are tried.
constexpr TConfusionEntry kConfusions[] = {
    {"l", "u"},  {"l", "i"},  {"l", "I"},  {"l", "T"},   {"c", "e"},  {"e", "c"},  {"m", "rn"}, {"t", "l"}, {"T", "r"},
    {"n", "h"},  {"n", "ri"}, {"I", "l"},  {"I", "L"},   {"Nl", "M"}, {"ll", "n"}, {"u", "a"},  {"i", "r"}, {"i", "f"},
    {"In", "m"}, {"ln", "m"}, {"nl", "m"}, {"nl", "in"}, {"nI", "m"}, {"U", "Li"}, {"1", "l"},  {"1", "I"}, {"f", "r"},
    {"l)", "D"}, {"I)", "D"}, {"(l", "d"}, {"li", "h"},  {"r", "T"},  {"(", "o"},
};

// The letters to try for a mark, likeliest first. Look-ups ignore case, so one case of each is enough.
std::string_view GetMarkAlphabet(char mark, bool upperCase)
{
    switch (mark) {
    case '@': return "'acemnosuvwxrzibdfghjklpqty\xE4\xF6\xFC";
    case '^':
        return upperCase ? "ABCDEFGHIJKLMNOPQRSTUVWXYZ'\xC4\xD6\xDC" : "bdfhkltij'acegmnopqrsuvwxyz\xDF\xE4\xF6\xFC";
    case '$': return "gpqjyf'abcdehiklmnortsuvwxz";
    default: return "'abcdefghijklmnopqrtsuvwxyz";
    }
}

bool IsMarker(char character)
{
    return kWildcardMarks.find(character) != kNowhere;
}

bool IsMostlyUpper(std::string_view text)
{
    const auto lower = std::ranges::count_if(text, [](char c) { return c >= 'a' && c <= 'z'; });
    const auto upper = std::ranges::count_if(text, [](char c) { return c >= 'A' && c <= 'Z'; });
    return lower == 0 || upper > lower;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != kNowhere; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Adds every way of dropping some of the markers from that position on.
void ExpandMarkers(const std::string& word, std::size_t from, std::vector<std::string>& variants)
{
    const std::size_t marker = word.find_first_of(kWildcardMarks, from);
    if (marker == kNowhere)
        return;
    ExpandMarkers(word, marker + 1, variants);
    const std::string shortened = std::string(word).erase(marker, 1);
    variants.push_back(shortened);
    ExpandMarkers(shortened, marker, variants);
}

// A bracket inside a word is more likely a misread letter.
bool IsDelimiter(std::string_view text, std::size_t at)
{
    if (text[at] == '(')
        return at == 0 || text[at - 1] == ' ';
    if (text[at] == ')')
        return at + 1 == text.size() || std::string_view(" .,").find(text[at + 1]) != kNowhere;
    return std::string_view(" ,.;-?!:\"_").find(text[at]) != kNowhere;
}

// Replaces each word of the text by what the function makes of it in Windows-1252, given its end in the text.
template <class TCorrect>
void CorrectEachWord(std::string& text, TCorrect correct)
{
    std::string corrected;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = start;
        while (end < text.size() && !IsDelimiter(text, end))
            ++end;
        const std::string word = text.substr(start, end - start);
        const std::string letters = Utf8ToWindows1252(word);
        const std::string better = word.empty() ? letters : correct(letters, end);
        corrected += better == letters ? word : Windows1252ToUtf8(better);
        corrected += text.substr(end, 1);
        start = end + 1;
    }
    text = std::move(corrected);
}

CWordDictionary LoadProgramDictionary(std::string_view fileName)
{
    CWordDictionary dictionary;
    dictionary.Load(GetProgramFilePath(fileName));
    return dictionary;
}

} // namespace

const CWordDictionary& CWordDictionary::English()
{
    static const CWordDictionary dictionary = LoadProgramDictionary(kEnglishFile);
    return dictionary;
}

const CWordDictionary& CWordDictionary::German()
{
    static const CWordDictionary dictionary = LoadProgramDictionary(kGermanFile);
    return dictionary;
}

void CWordDictionary::Load(const std::filesystem::path& path)
{
    constexpr std::string_view kWhiteSpace = " \t\r\n";
    const CResult<TBytes> bytes = ReadFile(path);
    if (!bytes)
        return;
    const std::string text = Utf8ToWindows1252(DecodeStoredText(std::string(bytes->begin(), bytes->end())));
    for (std::size_t start = text.find_first_not_of(kWhiteSpace); start != kNowhere;) {
        const std::size_t end = text.find_first_of(kWhiteSpace, start);
        m_words.AddWord(std::string_view(text).substr(start, end - start));
        start = text.find_first_not_of(kWhiteSpace, end);
    }
    m_loaded = true;
}

void CWordDictionary::AddWord(std::string_view entry)
{
    m_words.AddWord(Utf8ToWindows1252(entry));
}

void CWordDictionary::CorrectText(std::string& text) const
{
    ReplaceAll(text, "''", "\"");
    CorrectEachWord(text, [&](const std::string& word, std::size_t) {
        if (word.find_first_not_of("0123456789") == kNowhere)
            return word;
        const std::optional<TCorrection> correction = CorrectWord(word, kAnySyllableCount);
        return correction ? correction->word : word;
    });
}

void CWordDictionary::CorrectLyricLine(std::string& line, IProgress& progress) const
{
    constexpr int kSteps = 1000;
    const CProgressRange range(progress, kSteps);
    if (IsInAnotherLanguage(line))
        return;
    const std::size_t length = line.size();
    CorrectEachWord(line, [&](const std::string& word, std::size_t end) {
        progress.SetPos(static_cast<int>(end * kSteps / length));
        return CorrectLyricWord(word);
    });
}

// Correcting such a line would spoil what was read right, turning every "und" into "and".
bool CWordDictionary::IsInAnotherLanguage(std::string line) const
{
    constexpr int kEnoughWords = 8;
    int wordCount = 0;
    int knownCount = 0;
    CorrectEachWord(line, [&](const std::string& word, std::size_t) {
        if (std::ranges::none_of(word, IsMarker)) {
            ++wordCount;
            knownCount += FindEntry(WithoutBars(word), kAnySyllableCount).has_value();
        }
        return word;
    });
    return wordCount >= kEnoughWords && 2 * knownCount < wordCount;
}

std::string CWordDictionary::CorrectLyricWord(const std::string& word) const
{
    // A bar at the edge leads on past punctuation, and every syllable must stay with its note.
    if (word.front() == kSyllableBar || word.back() == kSyllableBar)
        return word;
    const std::string letters = WithoutBars(word);
    const int syllableCount = static_cast<int>(word.size() - letters.size()) + 1;
    const std::optional<TCorrection> correction = CorrectWord(letters, syllableCount);
    if (!correction || correction->word == letters)
        return word;

    std::string divided = m_words.GetWord(correction->entry);
    auto letter = correction->word.begin();
    for (char& place : divided) {
        if (place != kSyllableBar)
            place = *letter++;
    }
    return divided;
}

std::optional<int> CWordDictionary::FindEntry(std::string_view word, int syllableCount) const
{
    const std::vector<int> matches = m_words.Lookup(word, syllableCount, 1);
    return matches.empty() ? std::nullopt : std::optional(matches.front());
}

std::optional<CWordDictionary::TCorrection> CWordDictionary::CorrectWord(const std::string& word,
                                                                         int syllableCount) const
{
    constexpr std::ptrdiff_t kTooManyMarkers = 3;
    if (std::ranges::count_if(word, IsMarker) >= std::min(std::ssize(word) / 2, kTooManyMarkers))
        return std::nullopt;

    std::vector<std::string> variants{word};
    ExpandMarkers(word, 0, variants);
    for (auto variant = variants.rbegin(); variant != variants.rend(); ++variant) {
        const std::optional<std::string> found =
            FindEntry(*variant, syllableCount) ? *variant : UndoConfusion(*variant, syllableCount);
        if (found)
            return ResolveMarkers(*found, syllableCount, IsMostlyUpper(*found));
    }
    return std::nullopt;
}

std::optional<std::string> CWordDictionary::UndoConfusion(const std::string& word, int syllableCount) const
{
    // At each place where a group occurs, all its meanings are tried before the next place.
    for (const TConfusionEntry* group = std::begin(kConfusions); group != std::end(kConfusions);) {
        const std::string_view recognised = group->recognised;
        const TConfusionEntry* const groupEnd = std::find_if(
            group, std::end(kConfusions), [&](const TConfusionEntry& entry) { return entry.recognised != recognised; });
        for (std::size_t at = word.find(recognised); at != kNowhere; at = word.find(recognised, at + 1)) {
            for (const TConfusionEntry* entry = group; entry != groupEnd; ++entry) {
                if (at > 0 && IsMostlyUpper(entry->meant) && !IsMostlyUpper(word))
                    continue; // Look-ups ignore case, and would take "nuT" for a word.
                std::string changed = std::string(word).replace(at, recognised.size(), entry->meant);
                if (FindEntry(changed, syllableCount))
                    return changed;
            }
        }
        group = groupEnd;
    }
    return std::nullopt;
}

std::optional<CWordDictionary::TCorrection> CWordDictionary::ResolveMarkers(std::string word, int syllableCount,
                                                                            bool upperCase) const
{
    const std::size_t at = word.find_first_of(kWildcardMarks);
    if (at == kNowhere) {
        const std::optional<int> entry = FindEntry(word, syllableCount);
        return entry ? std::optional<TCorrection>({word, *entry}) : std::nullopt;
    }
    if (std::optional<TCorrection> dropped = ResolveMarkers(std::string(word).erase(at, 1), syllableCount, upperCase))
        return dropped;

    const char mark = word[at];
    if (word.find_first_of(kWildcardMarks, at + 1) == kNowhere) {
        const std::vector<int> matches = m_words.Lookup(word, syllableCount, 2);
        if (matches.empty())
            return std::nullopt;
        if (matches.size() == 1) {
            const char letter = WithoutBars(m_words.GetWord(matches.front()))[at];
            word[at] = upperCase && (mark == '*' || mark == '^') ? ToUpperLetter(letter) : letter;
            return TCorrection{word, matches.front()};
        }
    }
    for (const char letter : GetMarkAlphabet(mark, upperCase)) {
        word[at] = letter;
        if (std::optional<TCorrection> filled = ResolveMarkers(word, syllableCount, upperCase))
            return filled;
    }
    return std::nullopt;
}

void CleanRecognizedText(std::string& text, bool marksBecomeSpaces)
{
    const auto isMark = [](char character) { return kAllMarks.find(character) != kNowhere; };
    if (!marksBecomeSpaces) {
        std::erase_if(text, isMark);
        return;
    }
    std::ranges::replace_if(text, isMark, '*');
    ReplaceAll(text, "***", "*");
    ReplaceAll(text, "**", "*");
    std::ranges::replace(text, '*', ' ');
}

std::vector<std::string> SplitLyricLine(std::string_view line)
{
    std::vector<std::string> syllables(1);
    for (const char character : line) {
        if (character == ' ' || character == kSyllableBar)
            syllables.emplace_back();
        else
            syllables.back() += character;
    }
    return syllables;
}

} // namespace notavio
