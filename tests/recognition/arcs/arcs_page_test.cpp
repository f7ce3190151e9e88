// Whole pages through recognition: what the arc finder lists, and what reaches the score.
#include "base/prompts.h"
#include "base/worker_progress.h"
#include "images/gear.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/score_document.h"
#include "model/score/staff.h"
#include "model/score/system.h"
#include "model/score/system_manager.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/measure_chunk.h"
#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/page/page_state.h"
#include "recognition/run/page_recognizer.h"
#include "recognition/run/recog_score.h"
#include "recognition/run/recog_session.h"

#include "tests/support/files.h"

#include <gmock/gmock.h>

#include <map>

namespace notavio {
namespace {

struct TScoreCount {
    std::map<std::string, int> markers; // Spanner starts by the three letters of their tag.
    int ties = 0;
    int tiedPitchesDiffer = 0;
    int tiedAcrossBars = 0;
    std::vector<std::uint32_t> endings; // The mask of each barline that opens one.
};

TScoreCount CountSymbols(const CScore& score)
{
    TScoreCount count;
    for (const auto& part : score.GetParts()) {
        for (const auto& bar : part->GetSystemManager().GetSystems()) {
            if (const CBarlineChunk* start = bar->GetStartBarline(); start && start->GetEndingMask() != 0)
                count.endings.push_back(start->GetEndingMask());
        }
        for (const auto& staff : part->GetSystemManager().GetStaves()) {
            for (const auto& measure : staff->GetMeasures()) {
                for (const auto& chunk : measure->GetChunks()) {
                    const std::string tag = TagText(chunk->GetTag());
                    if (tag.size() == 4 && tag[3] == '[')
                        ++count.markers[tag.substr(0, 3)];
                }
                for (const CVerticalEventChunk* event : measure->GetVerticalEvents()) {
                    for (const CStemChunk* stem : event->GetStems()) {
                        for (const CNoteBaseChunk* base : stem->GetNotes()) {
                            const auto* note = dynamic_cast<const CNoteChunk*>(base);
                            if (!note || !note->GetLinkedObject(NoteLink::TieOut))
                                continue;
                            ++count.ties;
                            const CNoteChunk* next = note->GetNextTiedNote();
                            if (next && next->GetPitch() != note->GetPitch())
                                ++count.tiedPitchesDiffer;
                            if (next && next->GetMeasure() != note->GetMeasure())
                                ++count.tiedAcrossBars;
                        }
                    }
                }
            }
        }
    }
    return count;
}

class ArcsPage : public testing::Test {
protected:
    void Recognize(const char* name)
    {
        ASSERT_TRUE(m_holder.LoadPage(TestData(std::string("pages/") + name), 1));
        m_recognizer = std::make_unique<CPageRecognizer>(CRecogItem{TestData(std::string("pages/") + name), 1},
                                                         m_holder, m_options, m_progress);
        CResult<TRecognizedPage> page = m_recognizer->RecognizePage();
        ASSERT_TRUE(page);
        m_count = CountSymbols(*page->score);
    }

    const CArcheRecognizer& Arcs() const { return m_recognizer->GetPage()->locator->arcs; }
    void ExpectTriplets(const char* page);

    CGear m_holder;
    TRecogOptions m_options{.readText = false};
    CProgress m_progress;
    std::unique_ptr<CPageRecognizer> m_recognizer;
    TScoreCount m_count;
};

TEST_F(ArcsPage, TiesSlursTupletsWedgesAndEndingsReachTheScore)
{
    Recognize("arcs.tif");
    // The arc over a beamed group from one G to the next is a slur.
    EXPECT_EQ(m_count.ties, 1);
    EXPECT_EQ(m_count.tiedPitchesDiffer, 0);
    EXPECT_EQ(m_count.markers["slu"], 2);
    EXPECT_EQ(m_count.markers["tup"], 3);
    EXPECT_EQ(m_count.markers["dyn"], 2);
    EXPECT_THAT(m_count.endings, testing::Contains(2u));
    EXPECT_EQ(m_count.endings.size(), 2u);

    int crescendos = 0;
    int decrescendos = 0;
    for (const auto& arc : Arcs().Arcs()) {
        crescendos += arc->kind == ArcheKind::Crescendo;
        decrescendos += arc->kind == ArcheKind::Decrescendo;
    }
    EXPECT_EQ(crescendos, 1);
    EXPECT_EQ(decrescendos, 1);
}

// Two triplets under an arc with its number, and one under a bracket. The second page is the first with most of the
// bracket's right half erased, so that the half after the number is found only from the first half.
TEST_F(ArcsPage, ArcsAndBracketsWithANumberAreTuplets)
{
    for (const char* page : {"tuplets.tif", "tuplets_short_half.tif"}) {
        SCOPED_TRACE(page);
        ExpectTriplets(page);
    }
}

void ArcsPage::ExpectTriplets(const char* page)
{
    Recognize(page);
    std::vector<TupletKind> kinds;
    for (const auto& tuplet : Arcs().Tuplets()) {
        kinds.push_back(tuplet->kind);
        EXPECT_EQ(tuplet->number, 3);
    }
    EXPECT_THAT(kinds, testing::UnorderedElementsAre(TupletKind::Round, TupletKind::Round, TupletKind::Square));
    EXPECT_TRUE(Arcs().Arcs().empty());
    EXPECT_EQ(m_count.markers["tup"], 3);
    EXPECT_EQ(m_count.markers["slu"], 0);
}

// Slurs between different notes stand on it, but nothing else of the kind.
TEST_F(ArcsPage, APageWithoutThemShowsNone)
{
    Recognize("marks.tif");
    EXPECT_EQ(m_count.ties, 0);
    EXPECT_EQ(m_count.markers["tup"], 0);
    EXPECT_EQ(m_count.markers["dyn"], 0);
    EXPECT_TRUE(m_count.endings.empty());
    EXPECT_EQ(m_count.markers["slu"], 2);
}

// The half of a tie at the end of the first line, or of the first page, and the note that opens the next become one
// tie.
TEST(ArcsAcrossLines, ATieLeavingALineIsJoinedToTheNoteThatOpensTheNext)
{
    for (const char* file : {"pages/lines.tif", "pages/lines_on_pages.tif"}) {
        SCOPED_TRACE(file);
        CRecogList list;
        ASSERT_TRUE(list.AddFile(TestData(file)));
        const TRecogOptions options{.readText = false};
        CSilentPrompts prompts;
        CWorkerProgress progress(1);
        TRecogResult result = CRecogSession(list, options, prompts, progress).Run();
        ASSERT_FALSE(result.pages.empty());
        CScoreDocument document;
        CProgress merging;
        const std::unique_ptr<CScore> score = MergeIntoScore(result, document, options, merging);
        ASSERT_TRUE(score);

        const TScoreCount count = CountSymbols(*score);
        EXPECT_EQ(count.ties, 1);
        EXPECT_EQ(count.tiedPitchesDiffer, 0);
        EXPECT_EQ(count.tiedAcrossBars, 1);
    }
}

} // namespace
} // namespace notavio
