// The lengths of the notes of a recognised page, and the dots that could be either an augmentation dot or a staccato.
#include "base/prompts.h"
#include "base/worker_progress.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/score_document.h"
#include "model/score/staff.h"
#include "model/score/system_manager.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "recognition/notes/note_passes.h"
#include "recognition/notes/stem_table.h"
#include "recognition/run/recog_score.h"
#include "recognition/run/recog_session.h"

#include "tests/support/files.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

// Per bar of the page's first staff, what `describe` makes of each stem, one after the other.
template <class TDescribe>
std::vector<std::string> DescribeBars(const char* name, TDescribe describe)
{
    CRecogList list;
    EXPECT_TRUE(list.AddFile(TestData(std::string("pages/") + name)));
    const TRecogOptions options{.readText = false};
    CSilentPrompts prompts;
    CWorkerProgress progress(1);
    TRecogResult result = CRecogSession(list, options, prompts, progress).Run();
    CScoreDocument document;
    CProgress merging;
    const std::unique_ptr<CScore> score = MergeIntoScore(result, document, options, merging);
    std::vector<std::string> bars;
    if (!score || score->GetParts().empty())
        return bars;
    const CStaff& staff = *score->GetParts().front()->GetSystemManager().GetStaves().front();
    for (const auto& measure : staff.GetMeasures()) {
        std::string bar;
        for (const CVerticalEventChunk* event : measure->GetVerticalEvents())
            for (const CStemChunk* stem : event->GetStems())
                bar += (bar.empty() ? "" : " ") + describe(*event, *stem);
        bars.push_back(bar);
    }
    return bars;
}

std::string ValueOf(const CStemChunk& stem)
{
    return std::to_string(1 << (static_cast<int>(stem.GetValue()) - static_cast<int>(NoteValue::Whole)));
}

// Each chord as its note value ("4" a quarter), a dot for each dot and a "g" before a grace note.
std::vector<std::string> ReadLengths(const char* name)
{
    return DescribeBars(name, [](const CVerticalEventChunk& event, const CStemChunk& stem) {
        return std::string(event.IsGrace() ? "g" : "") + ValueOf(stem) + std::string(stem.GetDots(), '.');
    });
}

// Each chord as its onset in eighths, its value and its number of notes: "2:4x3".
std::vector<std::string> ReadOnsets(const char* name)
{
    return DescribeBars(name, [](const CVerticalEventChunk&, const CStemChunk& stem) {
        constexpr int kEighthTicks = kWholeTicks / 8;
        return std::to_string(stem.GetTime() / kEighthTicks) + ":" + ValueOf(stem) + "x" +
               std::to_string(stem.GetNotes().size());
    });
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

TEST(RecognizedRhythm, TwoVoicesOnAStaffSoundTogetherAndAChordWithASecondIsOneStem)
{
    EXPECT_THAT(ReadOnsets("voices.tif"),
                testing::ElementsAre("0:4x1 0:2x1 2:4x1 4:4x1 4:2x1 6:4x1", "0:4x2 2:4x3 4:4x2 6:4x3",
                                     "0:8x1 0:4x1 1:8x1 2:8x1 2:4x1 3:8x1 4:2x1 4:2x1",
                                     "0:4x1 0:4x1 2:4x1 2:4x1 4:4x1 4:4x1 6:4x1 6:4x1"));
}

// Two chords: the dotted one with its heads ending at 110 and a dot 6 pixels wide in the rows of its head, and the next
// one with its heads from 130 to 150, which may wear that dot as a staccato or take it into an accidental.
class ClaimedDots : public testing::Test {
protected:
    void SetUp() override
    {
        m_table.params.blackWidth.Set(20);
        CLocStem next(TRect{148, 60, 150, 140});
        next.notes.push_back({.head = {130, 120, 150, 136}, .position = 130, .kind = HeadKind::Black});
        next.group = next.bounds = {130, 60, 150, 136};
        CLocStem dotted(TRect{108, 20, 110, 106});
        dotted.notes.push_back({.head = {90, 98, 110, 114}, .position = 133, .kind = HeadKind::Black, .dots = 1});
        dotted.dots = 1;
        dotted.group = dotted.bounds = {90, 20, 130, 114};
        m_table.stems = {next, dotted};
    }

    CLocStem& Next() { return m_table.stems[0]; }
    CLocStem& Dotted() { return m_table.stems[1]; }
    void PlaceDot(int left) { Dotted().notes[0].dotsRect = {left, 100, left + 6, 106}; }

    CStaffStemTable m_table;
};

TEST_F(ClaimedDots, ADotThatIsAlsoAStaccatoGoesToTheChordWhoseMiddleItMarks)
{
    struct TCase {
        const char* name;
        int left;
        bool dotStays;
    };
    for (const TCase& test : {TCase{"over the next head", 137, false}, TCase{"off its middle", 124, true}}) {
        SCOPED_TRACE(test.name);
        SetUp();
        PlaceDot(test.left);
        Next().marks[StemMark::StaccatoAbove] = Dotted().notes[0].dotsRect;
        SettleClaimedDots(m_table);
        EXPECT_EQ(Dotted().dots, test.dotStays ? 1 : 0);
        EXPECT_EQ(Next().marks[StemMark::StaccatoAbove].has_value(), !test.dotStays);
    }
}

TEST_F(ClaimedDots, APieceOfTheNextChordsAccidentalIsNoDot)
{
    PlaceDot(122);
    Next().notes[0].accidental = Accidental::Natural;
    Next().notes[0].accidentalRect = {118, 96, 128, 140};
    SettleClaimedDots(m_table);
    EXPECT_EQ(Dotted().dots, 0);

    SetUp();
    PlaceDot(116);
    Next().notes[0].accidental = Accidental::Natural;
    Next().notes[0].accidentalRect = {120, 110, 128, 140};
    SettleClaimedDots(m_table);
    EXPECT_EQ(Dotted().dots, 1);
}

} // namespace
} // namespace notavio
