#include "ocr/reading/word_builder.h"

#include "ocr/reading/character_correction.h"
#include "ocr/reading/ocr_line.h"

#include <algorithm>

namespace notavio {

namespace {

bool HasAnyOf(std::string_view text, std::string_view characters)
{
    return text.find_first_of(characters) != std::string_view::npos;
}

bool AreInseparable(int letterGap, int wordGap)
{
    constexpr int kMinDifference = 3;
    constexpr int kNarrowWordGap = 10;
    const int difference = wordGap - letterGap;
    return difference < kMinDifference || difference < wordGap * (wordGap <= kNarrowWordGap ? 0.25 : 0.1);
}

bool StartsNewWord(const TOcrLine& line, const COcrItem& word, const COcrItem& character)
{
    constexpr int kMinWordGap = 6;
    constexpr int kWordGapLead = 3;
    const int letterGap = line.GetGaps().GetSmall();
    const int wordGap = line.GetGaps().GetLarge();

    // The hook of an f overhangs the space after it.
    const int overhang = word.text.ends_with('f') ? line.GetMeanWidth() / 5 : 0;
    const int gap = std::max(0, character.rect.left - word.rect.right) + overhang;
    if (gap < kMinWordGap || AreInseparable(letterGap, wordGap))
        return false;
    if (character.HasAnyOf("-_") || word.text.ends_with('-') || word.text.ends_with('_'))
        return true;
    if (gap > wordGap || std::abs(wordGap - gap) < std::abs(gap - letterGap) - kWordGapLead)
        return true;
    // Where the notes crowd, lyrics are set far closer than in the rest of their line.
    if (gap >= 2 * letterGap && gap > letterGap + line.GetMeanHeight() / 4)
        return true;
    return word.text.find('f') == word.text.size() - 1 && gap > 0.7 * wordGap;
}

void Join(COcrItem& word, const COcrItem& character)
{
    if (character.rect.right <= word.rect.right)
        return;
    word.rect = word.rect.United(character.rect);
    word.text += character.text;
    word.alternative += character.alternative;
    word.status = std::max(word.status, character.status);
    word.italic += character.italic;
}

// A rejected glyph may be the word's comma, or a speck that joins no word. Returns whether that settles it.
bool TakeRejectedMark(const TOcrLine& line, COcrItem& word, const COcrItem& mark)
{
    constexpr double kMinLetterHeight = 0.45;
    if (mark.HasAlternativeOf("l19y5") && mark.rect.right > word.rect.right && line.IsPlacedLikeComma(mark)) {
        word.rect.right = mark.rect.right;
        word.rect.top = std::min(word.rect.top, mark.rect.top);
        word.text += ',';
        return true;
    }
    return mark.rect.Height() < kMinLetterHeight * word.rect.Height();
}

void EmitWord(COcrItem word, std::vector<COcrItem>& words)
{
    if (word.IsRejected())
        return;
    FixLookAlikes(word.text);
    if (word.IsReadable() || word.HasAnyOf("?!/=();:-_"))
        words.push_back(std::move(word));
}

} // namespace

void FixLookAlikes(std::string& word)
{
    if (word.size() < 2)
        return;
    // A number may consist of nothing but ones and zeros, and the tree reads a zero as the letter.
    const bool isOnesAndZeros = word.find_first_not_of("1oO.,") == std::string::npos && word.front() == '1';
    if (isOnesAndZeros || HasAnyOf(word, "234567890")) {
        if (word.find_first_not_of("0123456789oOlI.,") == std::string::npos)
            std::ranges::replace(word, 'o', '0');
        std::ranges::replace(word, 'O', '0');
        std::ranges::replace(word, 'l', '1');
        std::ranges::replace(word, 'I', '1');
    }
    // "Al" and "El" are syllables, whereas "Il" and "Vl" are Roman numerals.
    if (word.size() == 2 && word.back() == 'l' && !HasAnyOf(word, "IVX"))
        return;
    if (!HasAnyOf(word, "abcdefghijkmnopqrstuvwxyz\xE4\xF6\xFC\xDF") && word.find("ll") == std::string::npos)
        std::ranges::replace(word, 'l', 'I');
}

std::vector<COcrItem> BuildWords(const TOcrLine& line, CGlyphReader& reader, std::vector<COcrItem>& characters)
{
    std::vector<COcrItem> words;
    std::optional<COcrItem> word;
    for (COcrItem& character : characters) {
        if (word && character.IsRejected() && TakeRejectedMark(line, *word, character))
            continue;
        CorrectCharacter(line, reader, character);
        if (word && !StartsNewWord(line, *word, character)) {
            Join(*word, character);
            continue;
        }
        if (word)
            EmitWord(std::move(*word), words);
        word = character;
    }
    if (word)
        EmitWord(std::move(*word), words);
    return words;
}

} // namespace notavio
