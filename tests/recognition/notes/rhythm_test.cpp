// The lengths of the notes of a recognised page, and the dots that could be either an augmentation dot or a staccato.
#include "images/gear.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/staff.h"
#include "model/score/system_manager.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "recognition/notes/note_passes.h"
#include "recognition/notes/stem_table.h"
#include "recognition/run/page_recognizer.h"

#include "tests/support/files.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

// Per bar, each chord as its note value ("4" a quarter), a dot for each dot and a "g" before a grace note.
std::vector<std::string> ReadLengths(const char* name)
{
    CGear holder;
    const TRecogOptions options{.readText = false};
    CProgress progress;
    const std::string file = TestData(std::string("pages/") + name);
    EXPECT_TRUE(holder.LoadPage(file, 1));
    CPageRecognizer recognizer(CRecogItem{file, 1}, holder, options, progress);
    CResult<TRecognizedPage> page = recognizer.RecognizePage();
    EXPECT_TRUE(page);
    std::vector<std::string> bars;
    if (!page)
        return bars;
    const CStaff& staff = *page->score->GetParts().front()->GetSystemManager().GetStaves().front();
    for (const auto& measure : staff.GetMeasures()) {
        std::string bar;
        for (const CVerticalEventChunk* event : measure->GetVerticalEvents()) {
            for (const CStemChunk* stem : event->GetStems()) {
                const int value = 1 << (static_cast<int>(stem->GetValue()) - static_cast<int>(NoteValue::Whole));
                bar += (bar.empty() ? "" : " ") + std::string(event->IsGrace() ? "g" : "") + std::to_string(value) +
                       std::string(stem->GetDots(), '.');
            }
        }
        bars.push_back(bar);
    }
    return bars;
}

TEST(RecognizedRhythm, ScalesWithLedgersAccidentalsDotsFlagsBeamsAndGraceNotesKeepTheirLengths)
{
    EXPECT_THAT(ReadLengths("rhythm.tif"),
                testing::ElementsAre("4 8. 16 8 8 4", "16 16 16 16 32 32 32 32 32 32 32 32 2",
                                     // Each group of four ends in a staccato that stands
                                     // where the dot of the note before it would.
                                     "16 16 16 16 16 16 16 16 4. 8", "8 8 8 8 2", "4 8. 16 8 8 4", "16 16 16 16 8 8 2",
                                     // Above the staff, and before a head left of its stem.
                                     "g8 4 g8 4 g8 2"));
}

struct TDotCase {
    const char* name;
    int markLeft; // The next chord's heads run from 130 to 150.
    bool dotStays;
};

// The dotted chord's heads end at 110; its dot is the staccato, 6 pixels wide in the rows of its head.
TEST(StaccatoDots, ADotClaimedTwiceGoesToTheChordWhoseMiddleItMarks)
{
    const TDotCase cases[] = {
        {"over the next head", 137, false},
        {"off the middle of the next head", 124, true},
    };
    for (const TDotCase& test : cases) {
        SCOPED_TRACE(test.name);
        CStaffStemTable table;
        table.params.blackWidth.Set(20);
        CLocStem marked(TRect{148, 60, 150, 140});
        marked.notes.push_back({.head = {130, 120, 150, 136}, .position = 130, .kind = HeadKind::Black});
        marked.group = marked.bounds = {130, 60, 150, 136};
        const TRect mark{test.markLeft, 100, test.markLeft + 6, 106};
        marked.marks[StemMark::StaccatoAbove] = mark;
        CLocStem dotted(TRect{108, 20, 110, 106});
        dotted.notes.push_back(
            {.head = {90, 98, 110, 114}, .position = 133, .kind = HeadKind::Black, .dots = 1, .dotsRect = mark});
        dotted.dots = 1;
        dotted.group = dotted.bounds = {90, 20, 130, 114};
        table.stems = {marked, dotted};

        SettleStaccatoDots(table);
        EXPECT_EQ(table.stems[1].dots, test.dotStays ? 1 : 0);
        EXPECT_EQ(table.stems[0].marks[StemMark::StaccatoAbove].has_value(), !test.dotStays);
    }
}

} // namespace
} // namespace notavio
