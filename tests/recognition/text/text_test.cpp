#include "base/progress.h"
#include "ocr/text_recognizer.h"
#include "recognition/page/page_state.h"
#include "recognition/text/chord_name.h"
#include "recognition/text/page_text.h"
#include "recognition/text/text_expression.h"
#include "tests/ocr/text_samples.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

using testing::ElementsAre;

TOcrWordLine MakeLine(std::initializer_list<const char*> texts)
{
    TOcrWordLine line;
    for (const char* text : texts)
        line.words.push_back({.rect = TRect{0, 0, 80, 20}.Moved(100 * int(line.words.size()), 0), .text = text});
    return line;
}

TStaffLines MakeStaff(const TRect& box)
{
    TStaffLines staff;
    staff.samples = {{box.left, 2, {box.top, box.bottom}}, {box.right, 2, {box.top, box.bottom}}};
    return staff;
}

TEST(PageText, ReadsOnlyOutsideTheStaves)
{
    for (const bool readText : {true, false}) {
        TPageState page(TextSamples(), 300, {.readText = readText});
        page.staves = {MakeStaff({50, 100, 900, 900}), MakeStaff({30, 1000, 800, 1090})};
        EXPECT_THAT(CollectTextBands(page),
                    ElementsAre(TRect{0, 0, 1000, 100}, TRect{30, 900, 900, 1000}, TRect{0, 1090, 1000, 1100}));

        CProgress progress;
        RecognizePageText(page, progress);
        std::string firstWords;
        for (const TOcrWordLine& line : page.text->GetWords())
            firstWords += line.words.front().text + ' ';
        EXPECT_EQ(firstWords, readText ? "Glo above " : "");
    }
}

TEST(ChordName, ParsesNamesAndTheirMisreadings)
{
    const std::pair<const char*, const char*> cases[] = {
        {"c", "C|||"},
        {"F#m7(b5)", "F#|min|7|(b5)"},
        {"F#m7(%5", "F#|min|7|(b5)"},
        {"F#m7b5)", "F#|min|7|(b5)"},
        {"C+", "C|aug||"},
        {"Co", "C|dim||"},
        {"Go7", "G|dim|7|"},
        {"Cma'", "C|maj|7|"},
        {"Gl3", "G||13|"},
        {"C7sus4", "C||7|sus"},
        {"Am1", "A|min||"},
        {"Dm(maj7)", "D|min||(maj7)"},
        {"B%/D", "Bb|||/D"},
        {"Dsus4/F#", "D|||sus/F#"},
    };
    for (const auto& [word, parts] : cases) {
        const std::optional<CGuitarChordDef> chord = ParseChordName(word);
        ASSERT_TRUE(chord) << word;
        EXPECT_EQ(chord->root.Format() + '|' + chord->tonality + '|' + chord->extension + '|' + chord->augmentation +
                      (chord->bass.IsSet() ? '/' + chord->bass.Format() : ""),
                  parts);
    }
    for (const char* word : {"", "Go", "As", "All", "Al", "Be", "Am12", "Cadd9", "H7", "7"})
        EXPECT_FALSE(ParseChordName(word)) << word;

    EXPECT_TRUE(IsChordLine(MakeLine({"Am7", "rit.", "G"})));
    EXPECT_FALSE(IsChordLine(MakeLine({"Am", "I", "A", "fool"})));
}

TEST(TextExpression, LooksPastCaseMarksAndPunctuation)
{
    const std::pair<const char*, TExpressionMeaning> cases[] = {
        {"ALLEGRO", TempoWord::Allegro},
        {" ~*mf", DynamicsKind::MF},
        {"cresc,", SpannerWord::Crescendo},
        {"8va", SpannerWord::OctaveUp},
        {"D-C", JumpKind::DaCapo},
        {"D.C. al Fine", JumpKind::DaCapoAlFine},
        {"D. S. al Fine.", JumpKind::DalSegnoAlFine},
        {"D.C. al Coda", JumpKind::DaCapoAlCoda},
    };
    for (const auto& [text, meaning] : cases) {
        const TTextExpression* expression = LookUpTextExpression(text);
        EXPECT_TRUE(expression && expression->meaning == meaning) << text;
    }
    for (const char* text : {"MF", "dolce", "", "..."})
        EXPECT_EQ(LookUpTextExpression(text), nullptr) << text;
}

TEST(TextExpression, TakesTheLongestPhrasesOfALine)
{
    TOcrWordLine line = MakeLine({"poco", "rit.", "dolce", "D.C.", "al", "Fine", "p"});
    line.words.back().used = true;
    const std::vector<TFoundExpression> found = TakeTextExpressions(line);
    ASSERT_EQ(found.size(), 2U);
    EXPECT_EQ(found[0].expression->meaning, TExpressionMeaning(JumpKind::DaCapoAlFine));
    EXPECT_EQ(found[0].box, (TRect{300, 0, 580, 20}));
    EXPECT_EQ(found[1].expression->displayText, "poco rit.");
    EXPECT_TRUE(line.words[1].used);
    EXPECT_FALSE(line.words[2].used);
}

} // namespace
} // namespace notavio
