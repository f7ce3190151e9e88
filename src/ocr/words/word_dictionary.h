// Corrects recognised text against the words of one language: fills in or drops the marks of unread glyphs, undoes
// the usual confusions of letters, and divides corrected lyrics into their syllables. All text here is UTF-8.
//
// Correcting changes nothing in the dictionary, so several threads may use one at the same time.
#pragma once

#include "ocr/words/word_list.h"

#include <filesystem>
#include <optional>

namespace notavio {

class IProgress;

class CWordDictionary {
public:
    static constexpr std::string_view kEnglishFile = "en.dic";
    static constexpr std::string_view kGermanFile = "ger.dic";

    // The dictionaries that come with the program, each loaded on first use by whichever thread asks.
    static const CWordDictionary& English();
    static const CWordDictionary& German();

    // Entries such as "mel|o|dy", separated by white space; earlier ones win a tie.
    // A file that cannot be read leaves the dictionary empty, and an empty one corrects nothing.
    void Load(const std::filesystem::path& path);
    bool IsLoaded() const { return m_loaded; }
    void AddWord(std::string_view entry);

    void CorrectText(std::string& text) const;
    // Syllables of a word are joined by "|". Their number stays the same. A line of mostly unknown words is left alone.
    void CorrectLyricLine(std::string& line, IProgress& progress) const;

private:
    struct TCorrection {
        std::string word; // with the capitals that were read
        int entry;
    };

    std::optional<int> FindEntry(std::string_view word, int syllableCount) const;
    std::optional<TCorrection> CorrectWord(const std::string& word, int syllableCount) const;
    std::optional<std::string> UndoConfusion(const std::string& word, int syllableCount) const;
    std::optional<TCorrection> ResolveMarkers(std::string word, int syllableCount, bool upperCase) const;
    bool IsInAnotherLanguage(std::string line) const;
    std::string CorrectLyricWord(const std::string& word) const;

    CWordList m_words;
    bool m_loaded = false;
};

// Removes the marks of unread glyphs, or turns each short run of them into a space.
void CleanRecognizedText(std::string& text, bool marksBecomeSpaces);

// The syllables of a lyric line, as they lie between its spaces and bars; empty ones keep their place.
std::vector<std::string> SplitLyricLine(std::string_view line);

} // namespace notavio
