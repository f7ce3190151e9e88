#include "base/progress.h"
#include "ocr/classifiers/linear_glyph_classifier.h"
#include "ocr/glyphs/glyph_component.h"
#include "ocr/reading/character_correction.h"
#include "ocr/reading/glyph_reader.h"
#include "ocr/reading/word_builder.h"
#include "ocr/text_recognizer.h"
#include "tests/ocr/text_samples.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

using testing::ElementsAre;

CTextRecognizer Read(const CImage& page, SampleRow row)
{
    CProgress progress;
    CTextRecognizer recognizer;
    recognizer.RecognizeBands(page, {BoxOf(row)}, progress);
    return recognizer;
}

std::string TextOf(const CTextRecognizer& recognizer)
{
    std::string text;
    for (const TOcrWordLine& line : recognizer.GetWords())
        text += line.GetText() + '\n';
    return text;
}

CImage CropInk(const TRect& around)
{
    const CImage part = TextSamples().Crop(around);
    TRect box;
    for (const TGlyphComponent& component : LabelComponents(part))
        box = box.United(component.box);
    return part.Crop(box);
}

TEST(Reading, ReadsLinesOfWords)
{
    const std::pair<SampleRow, const char*> cases[] = {
        {SampleRow::Lyrics, "Glo - ri - a in ex-cel- sis \n"},
        {SampleRow::Umlauts, "Schöne Grüße, Opus 10 \n"},
        {SampleRow::Italics, "poco rit. a tempo \n"},
        {SampleRow::Chords, "Allegro F#m7 Bb/D \n"},
        {SampleRow::Touching, "Son of the sea \n"},
        {SampleRow::Debris, ""},
    };
    for (const auto& [row, text] : cases) {
        const CTextRecognizer recognizer = Read(TextSamples(), row);
        EXPECT_EQ(TextOf(recognizer), text);
        for (const TOcrWordLine& line : recognizer.GetWords())
            EXPECT_EQ(line.IsItalic(), row == SampleRow::Italics) << text;
    }
}

TEST(Reading, PutsACrackedLetterTogether)
{
    CImage page = TextSamples();
    page.FillRect({346, 230, 347, 270}, false); // through the p of "tempo"
    EXPECT_EQ(TextOf(Read(page, SampleRow::Italics)), "poco rit. a tempo \n");
}

TEST(Reading, GivesARegionInPageCoordinatesEvenBeyondTheEdge)
{
    CTextRecognizer recognizer;
    recognizer.RecognizeRegion(TextSamples(), {-50, 900, 125, 2000});
    ASSERT_EQ(TextOf(recognizer).substr(0, 3), "abo");
    ASSERT_EQ(recognizer.GetWords().size(), 2U);
    const COcrItem& lower = recognizer.GetWords()[1].words[0];
    EXPECT_TRUE(BoxOf(SampleRow::Below).Contains(lower.rect));
    EXPECT_EQ(lower.lineNumber, 102);
    EXPECT_EQ(recognizer.GetLineTop(lower.lineId), lower.rect.top);
    EXPECT_NEAR(recognizer.GetLineCapHeight(lower.lineId), 32, 2);

    recognizer.RecognizeRegion(TextSamples(), {5000, 5000, 6000, 6000});
    EXPECT_TRUE(recognizer.GetCharacters().empty());
}

TEST(Reading, SplitsCrowdedSyllablesAtTheirHyphens)
{
    const CTextRecognizer recognizer = Read(TextSamples(), SampleRow::Lyrics);
    std::vector<std::string> texts;
    int right = 0;
    for (const COcrItem& part : recognizer.SplitAtHyphens(recognizer.GetWords().at(0).words.at(6))) {
        texts.push_back(part.text);
        EXPECT_GE(part.rect.left, right);
        right = part.rect.right;
    }
    EXPECT_THAT(texts, ElementsAre("ex", "-", "cel", "-"));
}

TEST(Reading, ReadsDigitsWithAndWithoutALineThroughThem)
{
    for (int digit = 0; digit <= 9; ++digit)
        EXPECT_EQ(CTextRecognizer::ReadNumber(TextSamples(), TRect{21, 634, 42, 667}.Moved(60 * digit, 0)), digit);
    for (const TRect& box : {TRect{800, 630, 820, 660}, TRect{590, 634, 615, 667}, TRect{-9, -9, 0, 0}})
        EXPECT_EQ(CTextRecognizer::ReadNumber(TextSamples(), box), -1);
}

TEST(Reading, ReadsOneBox)
{
    CTextRecognizer recognizer;
    const TRect tuplet{19, 730, 48, 770};
    recognizer.ReadBox(TextSamples(), tuplet);
    ASSERT_EQ(recognizer.GetCharacters().size(), 1U);
    EXPECT_EQ(recognizer.GetCharacters()[0].text, "3");
    EXPECT_TRUE(tuplet.Contains(recognizer.GetCharacters()[0].rect));

    const std::pair<TSize, const char*> blocks[] = {
        {{10, 10}, "."}, {{20, 6}, "-"}, {{12, 2}, "-"}, {{20, 1}, "*"}, {{351, 5}, "*"}};
    for (const auto& [size, text] : blocks) {
        CImage block(size.width, size.height);
        block.Fill(true);
        recognizer.ReadBox(block, block.Bounds());
        EXPECT_EQ(recognizer.GetCharacters().at(0).text, text) << size.width << " x " << size.height;
    }
}

TEST(Correction, JudgesCharactersByTheirPlaceInTheLine)
{
    const auto make = [](const char* text, TRect box) {
        return COcrItem{.rect = box, .text = text, .status = *text == '*' ? OcrStatus::Rejected : OcrStatus::Accepted};
    };
    COcrItem first = make("H", {0, 70, 20, 100});
    TOcrLine line(1, first);
    for (COcrItem next : {make("a", {22, 80, 42, 100}), make("h", {44, 70, 64, 100}), make("e", {66, 80, 86, 100})})
        line.AddCharacter(next);

    const std::tuple<const char*, TRect, const char*> cases[] = {
        {"-", {90, 88, 105, 91}, "-"},  {"-", {90, 99, 130, 102}, "_"}, {".", {90, 96, 94, 100}, "."},
        {".", {90, 86, 94, 90}, "*"},   {"y", {90, 95, 99, 108}, ","},  {"'", {90, 95, 97, 105}, ","},
        {"o", {90, 70, 115, 100}, "O"}, {"o", {90, 80, 110, 100}, "o"}, {"p", {90, 70, 110, 100}, "P"},
        {"p", {90, 80, 110, 110}, "p"}, {"*", {90, 80, 94, 100}, "~"},  {"*", {90, 80, 110, 100}, "@"},
        {"*", {90, 70, 110, 100}, "^"}, {"*", {90, 80, 110, 110}, "$"}, {"*", {90, 80, 130, 100}, "*"},
    };
    const CImage blank(200, 200);
    CGlyphReader reader(blank, {});
    for (const auto& [read, box, corrected] : cases) {
        COcrItem character = make(read, box);
        CorrectCharacter(line, reader, character);
        EXPECT_EQ(character.text, corrected) << read << " from row " << box.top << " to " << box.bottom;
    }
}

TEST(Correction, TellsLookAlikesByTheRestOfTheWord)
{
    const std::pair<std::string, const char*> cases[] = {{"l2", "12"},   {"lO5", "105"}, {"1O", "10"},   {"1oo", "100"},
                                                         {"Il", "II"},   {"all", "all"}, {"lOW", "IOW"}, {"Al", "Al"},
                                                         {"Go7", "Go7"}, {"lo", "lo"}};
    for (auto [word, fixed] : cases) {
        FixLookAlikes(word);
        EXPECT_EQ(word, fixed);
    }
}

TEST(SignClassifiers, TellTheirSignsFromOthers)
{
    const CJumpSignClassifier jumps;
    EXPECT_EQ(jumps.Classify(CropInk({100, 700, 200, 800})), CJumpSignClassifier::kSegno);
    EXPECT_EQ(jumps.Classify(CropInk({220, 690, 340, 800})), CJumpSignClassifier::kCoda);
    EXPECT_EQ(jumps.Classify(CropInk({360, 700, 460, 800})), CJumpSignClassifier::kNoSign);

    const CNoteGlyphClassifier notes;
    EXPECT_NE(notes.Classify(TextSamples().Crop({24, 828, 50, 875})), CNoteGlyphClassifier::kNoGraceNote);
    EXPECT_EQ(notes.Classify(TextSamples().Crop({112, 823, 138, 880})), CNoteGlyphClassifier::kNoGraceNote);
}

TEST(SignClassifiers, HaveTheirOwnAnswerWhenNoClassWins)
{
    const TSignModel undecided{};
    EXPECT_EQ(CNoteGlyphClassifier(undecided).Classify(CImage(5, 5)), ' ');
    EXPECT_EQ(CJumpSignClassifier(undecided).Classify(CImage()), '0');
}

} // namespace
} // namespace notavio
