#include "recognition/text/text_placing.h"

#include "model/score/measure.h"
#include "model/score/score.h"
#include "model/score/staff.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/dyna_symbol_chunk.h"
#include "model/symbols/guitar_chord_chunk.h"
#include "model/symbols/jump_chunk.h"
#include "model/symbols/long_chunk_data.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/tempo_symbol_chunk.h"
#include "model/symbols/text_chunk.h"
#include "ocr/text_recognizer.h"
#include "recognition/barlines/find_barlines.h"
#include "recognition/builder/score_builder.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/page/page_state.h"
#include "recognition/staves/find_staves.h"
#include "tests/recognition/drawn_page.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

using testing::ElementsAre;

// One system of two staves, with a note at each of the given columns of the top staff.
class TextPlacingTest : public testing::Test {
protected:
    static constexpr TDrawnStaff kStaff{.top = 600};
    static constexpr int kNoteColumns[] = {600, 800, 1000, 1200, 1400};

    void SetUp() override
    {
        CImage image = BlankPage(2000);
        DrawSystem(image, kStaff, 2);
        m_page = std::make_unique<TPageState>(image, 300, TRecogOptions{.dictionary = setting::Dictionary::None});
        ASSERT_TRUE(FindStaves(*m_page));
        FindBarlines(*m_page);
        m_builder = std::make_unique<CScoreBuilder>(m_score, *m_page);
        for (const int column : kNoteColumns) {
            CStemChunk* stem = m_builder->MakeStem(0, column, NoteValue::Quarter, 0, true);
            ASSERT_TRUE(stem);
            m_builder->MakeNote(*stem, 132, Accidental::None, 0, {column, 640, column + 24, 660});
        }
    }

    // Words of 60 pixels and hyphens of 12, each starting at its column, on one row.
    void AddLine(int top, std::initializer_list<std::pair<int, const char*>> words, bool italic = false)
    {
        TOcrWordLine& line = m_page->text->GetWords().emplace_back();
        for (const auto& [left, text] : words) {
            const int width = std::string_view(text) == "-" ? 12 : 60;
            line.words.push_back(
                {.rect = {left, top, left + width, top + 30}, .text = text, .italic = italic ? 10 : 0});
        }
        line.box = line.words.front().rect;
    }

    std::vector<std::string> Syllables(int verse = 0) const
    {
        std::vector<std::string> found;
        for (const CVerticalEventChunk* event : m_builder->CollectSystemEvents(0)) {
            const CLyricSyllable syllable = event->GetLyric(verse);
            found.push_back(syllable.GetText() + syllable.GetSeparator());
        }
        return found;
    }

    std::vector<CMeasureChunk*> Find(KindTag kind, int staff = 0) const
    {
        std::vector<CMeasureChunk*> found;
        for (const auto& measure : m_builder->GetStaff(staff)->GetMeasures())
            std::ranges::copy(measure->ListChunks(kind), std::back_inserter(found));
        return found;
    }

    CScore m_score;
    std::unique_ptr<TPageState> m_page;
    std::unique_ptr<CScoreBuilder> m_builder;
};

TEST_F(TextPlacingTest, PutsSyllablesUnderTheirNotes)
{
    // Each syllable is centred under its note head, with the hyphens between them.
    AddLine(
        720,
        {{582, "Glo"}, {700, "-"}, {782, "ri"}, {900, "-"}, {982, "a,"}, {1182, "Spi"}, {1300, "-"}, {1382, "rit"}});
    AddLine(770, {{582, "Lord,"}, {782, "fine"}, {982, "and_"}});
    RecognizeChordSymbols(*m_page, *m_builder);

    EXPECT_THAT(Syllables(0), ElementsAre("Glo-", "ri-", "a, ", "Spi-", "rit "));
    EXPECT_THAT(Syllables(1), ElementsAre("Lord, ", "fine ", "and_", "_ ", " "));
    EXPECT_TRUE(Find(tag::kAccelerando).empty());
    EXPECT_EQ(m_page->systems.GetStaff(0)->lyricLineCount, 2);
}

TEST_F(TextPlacingTest, ReadsDirectionsAndChordNamesAroundTheStaves)
{
    AddLine(500, {{582, "F#m7"}, {982, "Bb/D"}, {1182, "Go"}});
    AddLine(540, {{582, "Allegro"}, {900, "Moderato"}, {1000, "con"}, {1300, "moto"}});
    AddLine(570, {{582, "poco"}, {650, "rit."}}, true);
    AddLine(570, {{1980, "D.C."}, {2050, "al"}, {2120, "Fine"}}, true);
    // The first "8va" is the label of an octave line that has been found.
    m_page->locator->octaveLines.Items().push_back({.staff = 0, .rect = {1180, 520, 1500, 550}});
    AddLine(520, {{1182, "8va"}, {1582, "8va"}});
    RecognizeChordSymbols(*m_page, *m_builder);

    std::vector<JumpKind> jumps;
    for (const auto& measure : m_builder->GetStaff(0)->GetMeasures()) {
        for (const bool start : {true, false}) {
            if (const CBarlineChunk* barline = measure->GetBarline(start))
                std::ranges::transform(barline->GetJumps(), std::back_inserter(jumps), &CJumpChunk::GetKind);
        }
    }
    EXPECT_THAT(jumps, ElementsAre(JumpKind::DaCapoAlFine));

    std::vector<std::string> chords;
    for (const CMeasureChunk* chunk : Find(tag::kGuitarChord))
        chords.push_back(static_cast<const CGuitarChordChunk*>(chunk)->GetDefinition().FormatName(false));
    EXPECT_THAT(chords, ElementsAre("F#m7", "Bb/D"));

    const std::vector<CMeasureChunk*> tempo = Find(tag::kTempoSymbol);
    ASSERT_EQ(tempo.size(), 1U);
    EXPECT_EQ(static_cast<const CTempoSymbolChunk*>(tempo[0])->GetKind(), TempoWord::Allegro);

    // Words far apart are separate blocks; the word that no chord took stays text.
    std::vector<std::string> texts;
    for (const CMeasureChunk* chunk : Find(tag::kText))
        texts.push_back(static_cast<const CTextChunk*>(chunk)->GetText());
    EXPECT_THAT(texts, ElementsAre("Moderato con", "Go", "moto"));

    const auto& spanners = m_builder->GetStaff(0)->GetSpanners();
    std::vector<std::pair<KindTag, std::string>> made;
    for (const auto& spanner : spanners)
        made.emplace_back(spanner->GetTag(), spanner->GetCustomText());
    EXPECT_THAT(made, testing::UnorderedElementsAre(std::pair{tag::kAccelerando, std::string("poco rit.")},
                                                    std::pair{tag::kOctaveLine, std::string()}));
    EXPECT_EQ(m_page->systems.GetStaff(0)->lyricLineCount, 0);
}

TEST_F(TextPlacingTest, LeavesDirectionsUnderAStaffToTheirReaders)
{
    AddLine(700, {{582, "molto"}, {660, "dolce"}}, true);
    AddLine(740, {{582, "p"}, {782, "Glo"}, {900, "-"}, {982, "ri"}});
    m_page->text->GetWords().back().words.front().italic = 1;
    AddLine(780, {{582, "cresc."}, {700, "-"}, {782, "fP"}});
    m_page->text->GetWords().back().words.back().italic = 2;
    RecognizeChordSymbols(*m_page, *m_builder);

    EXPECT_THAT(Syllables(0), ElementsAre(" ", "Glo-", "ri ", " ", " "));
    EXPECT_EQ(m_page->systems.GetStaff(0)->lyricLineCount, 1);
    // Between two staves, a dynamic goes to the nearer one, and other words to the one below.
    std::vector<DynamicsKind> dynamics;
    for (const CMeasureChunk* chunk : Find(tag::kDynamics, 1))
        dynamics.push_back(static_cast<const CDynaSymbolChunk*>(chunk)->GetKind());
    EXPECT_THAT(dynamics, ElementsAre(DynamicsKind::P, DynamicsKind::FP));
    ASSERT_EQ(Find(tag::kText, 1).size(), 1U);
    EXPECT_EQ(Find(tag::kText, 1)[0]->GetText(), "molto dolce");
    ASSERT_EQ(m_builder->GetStaff(1)->GetSpanners().size(), 1U);
    EXPECT_EQ(m_builder->GetStaff(1)->GetSpanners()[0]->GetTag(), tag::kCrescendo);
}

TEST_F(TextPlacingTest, FindsTheEventOverAWord)
{
    const std::vector<CVerticalEventChunk*> events = m_builder->CollectSystemEvents(0);
    ASSERT_EQ(events.size(), 5U);
    const std::pair<TRect, int> cases[] = {
        {{560, 700, 640, 730}, 0},   // middle under the head
        {{590, 700, 720, 730}, 0},   // only the left quarter under it
        {{700, 700, 780, 730}, -1},  // between two notes
        {{1150, 700, 1300, 730}, 3}, // the head's middle inside a long word
    };
    for (const auto& [box, index] : cases) {
        CVerticalEventChunk* found = FindEventUnder(events, box);
        EXPECT_EQ(found, index < 0 ? nullptr : events[index]) << box.left;
    }
}

TEST_F(TextPlacingTest, RefusesAVerseTooFarDownOrBeyondTheLast)
{
    // Five line spacings of 20 make a staff 83 rows high; the first verse must begin within three such heights.
    AddLine(1000, {{582, "far"}, {700, "-"}, {782, "down"}});
    RecognizeChordSymbols(*m_page, *m_builder);
    EXPECT_EQ(m_page->systems.GetStaff(0)->lyricLineCount, 0);

    m_page->text->GetWords().clear();
    for (int verse = 0; verse < 9; ++verse)
        AddLine(690 + 12 * verse, {{582, "la"}, {700, "-"}, {782, "la"}});
    RecognizeChordSymbols(*m_page, *m_builder);
    EXPECT_EQ(m_page->systems.GetStaff(0)->lyricLineCount, 8);
    EXPECT_EQ(m_builder->CollectSystemEvents(0).front()->CountLyrics(), 8);
}

} // namespace
} // namespace notavio
