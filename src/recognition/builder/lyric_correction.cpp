#include "recognition/builder/lyric_correction.h"

#include "model/score/measure.h"
#include "model/score/staff.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "ocr/words/word_dictionary.h"

namespace notavio {
namespace {

// For each verse, the events that have a syllable in it.
std::vector<std::vector<CVerticalEventChunk*>> ListVerses(const CStaff& staff)
{
    std::vector<std::vector<CVerticalEventChunk*>> verses;
    for (const auto& measure : staff.GetMeasures()) {
        for (CVerticalEventChunk* event : measure->GetVerticalEvents()) {
            verses.resize(std::max<std::size_t>(verses.size(), event->CountLyrics()));
            for (int verse = 0; verse < event->CountLyrics(); ++verse) {
                if (const CLyricSyllable syllable = event->GetLyric(verse);
                    !syllable.IsEmpty() && !syllable.IsPlaceholder())
                    verses[verse].push_back(event);
            }
        }
    }
    return verses;
}

std::vector<std::string> CorrectSyllables(const std::vector<CLyricSyllable>& syllables,
                                          const CWordDictionary* dictionary, IProgress& progress)
{
    std::vector<std::string> texts;
    std::string line;
    for (const CLyricSyllable& syllable : syllables) {
        texts.push_back(syllable.GetText());
        // Two words sung on one note must not count as two syllables.
        std::string text = syllable.GetText();
        std::erase_if(text, [](char letter) { return letter == ' ' || letter == '|'; });
        line += text + (syllable.GetSeparator() == CLyricSyllable::kHyphen ? '|' : ' ');
    }
    if (!dictionary)
        return texts;
    dictionary->CorrectLyricLine(line, progress);
    const std::vector<std::string> corrected = SplitLyricLine(line);
    for (std::size_t index = 0; index < texts.size() && corrected.size() >= texts.size(); ++index) {
        if (texts[index].find(' ') == std::string::npos)
            texts[index] = corrected[index];
    }
    return texts;
}

} // namespace

const CWordDictionary* FindDictionary(setting::Dictionary choice)
{
    switch (choice) {
    case setting::Dictionary::English: return &CWordDictionary::English();
    case setting::Dictionary::German: return &CWordDictionary::German();
    default: return nullptr;
    }
}

void CorrectLyrics(CStaff& staff, setting::Dictionary choice, IProgress& progress)
{
    int verse = 0;
    for (const std::vector<CVerticalEventChunk*>& events : ListVerses(staff)) {
        std::vector<CLyricSyllable> syllables;
        for (const CVerticalEventChunk* event : events)
            syllables.push_back(event->GetLyric(verse));
        std::vector<std::string> texts = CorrectSyllables(syllables, FindDictionary(choice), progress);
        for (std::size_t index = 0; index < events.size(); ++index) {
            CleanRecognizedText(texts[index], false);
            events[index]->SetLyric(verse, {texts[index], syllables[index].GetSeparator(), verse});
        }
        ++verse;
    }
}

} // namespace notavio
