#include "base/progress.h"
#include "ocr/words/word_dictionary.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

CWordDictionary MakeDictionary()
{
    CWordDictionary dictionary;
    for (const char* entry : {"hel|lo", "mod|ern", "mel|o|dy", "the", "sing", "song", "Kö|nig"})
        dictionary.AddWord(entry);
    return dictionary;
}

std::string CorrectLyrics(const CWordDictionary& dictionary, std::string line)
{
    CProgress progress;
    dictionary.CorrectLyricLine(line, progress);
    return line;
}

TEST(Dictionary, CorrectsText)
{
    const std::pair<std::string, const char*> cases[] = {
        {"Hel*o, thc modem", "Hello, the modern"},
        {"HEL^O", "HELLO"},
        {"so*ng", "song"},
        {"s@ng s^ng", "song sing"},
        {"m*lo$y K@nig", "melody König"},
        {"t* m***dy", "t* m***dy"}, // too little to go by
        {"(thc) ''1234''", "(the) \"1234\""},
        {"Dvořák", "Dvořák"},
        {"", ""},
    };
    for (auto [text, corrected] : cases) {
        MakeDictionary().CorrectText(text);
        EXPECT_EQ(text, corrected);
    }
}

TEST(Dictionary, CorrectsLyricsAndKeepsEverySyllableOnItsNote)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Thc Me|lo|*y.", "The Mel|o|dy."},
        {"me|lo|dy", "me|lo|dy"},
        {"me|lo*y", "me|lo*y"},
        {"hel,|lo  | thc", "hel,|lo  | the"},
    };
    for (const auto& [line, corrected] : cases)
        EXPECT_EQ(CorrectLyrics(MakeDictionary(), line), corrected);
    EXPECT_THAT(SplitLyricLine("Glo|ri|a  in"), testing::ElementsAre("Glo", "ri", "a", "", "in"));
}

TEST(Dictionary, CorrectsNothingWithoutItsFile)
{
    CWordDictionary dictionary;
    dictionary.Load("/nonexistent/en.dic");
    EXPECT_FALSE(dictionary.IsLoaded());
    EXPECT_EQ(CorrectLyrics(dictionary, "thc hel|*o"), "thc hel|*o");
}

TEST(Dictionary, ComesWithTheProgramDividedIntoSyllables)
{
    EXPECT_EQ(CorrectLyrics(CWordDictionary::English(), "A swect mel|o|$y of l@ve"), "A sweet mel|o|dy of love");
    EXPECT_EQ(CorrectLyrics(CWordDictionary::German(), "A|bcnd Fr@h|ling"), "A|bend Früh|ling");
    for (const char* german : {"nur", "und sie ging durch die Flut und rief mich"})
        EXPECT_EQ(CorrectLyrics(CWordDictionary::English(), german), german);
}

TEST(Dictionary, CleaningLeavesNoMark)
{
    std::string spaced = "a~~b$c";
    std::string joined = spaced;
    CleanRecognizedText(spaced, true);
    CleanRecognizedText(joined, false);
    EXPECT_EQ(spaced, "a b c");
    EXPECT_EQ(joined, "abc");
}

} // namespace
} // namespace notavio
