#include "model/symbols/notes/vertical_event_layout.h"

#include "model/symbols/notes/beam_chunk.h"
#include "tests/support/test_score.h"

#include <gmock/gmock.h>

#include <set>

namespace notavio {
namespace {

std::vector<int> AccidentalColumns(CVerticalEventChunk& event)
{
    event.LayoutVoices();
    std::vector<int> columns;
    for (const auto& note : event.GetStem(0)->GetHeads())
        columns.push_back(note->GetAccidentalColumn());
    return columns;
}

TEST(VerticalEventLayout, StacksAccidentalsThatWouldTouchAndLinesUpThoseThatWouldNot)
{
    CTestScore close({"treble 4/4 c#4+e#4+g#4/1"});
    const std::vector<int> stacked = AccidentalColumns(close.Event(0, 0));
    EXPECT_EQ(std::set<int>(stacked.begin(), stacked.end()).size(), 3U);
    EXPECT_GT(close.Event(0, 0).GetMaxAccidentalWidth(), 3 * 3);

    CTestScore apart({"treble 4/4 c#4+b#4/1"});
    const std::vector<int> shared = AccidentalColumns(apart.Event(0, 0));
    EXPECT_EQ(shared[0], shared[1]);
    EXPECT_GT(shared[0], 0); // Clear of the heads.
}

TEST(VerticalEventLayout, MovesTheUpperVoiceRightWhereTheVoicesTouch)
{
    struct TCase {
        const char* staff;
        int expectedOffset;
    };
    const TCase cases[] = {
        {"treble 4/4 c5/4 v2 b4/4", 4}, // A second.
        {"treble 4/4 c5/4 v2 d5/4", 4}, // Crossed.
        {"treble 4/4 c5/4 v2 a4/4", 0}, // A third.
        {"treble 4/4 c5/4 v2 c5/4", 0}, // A unison that shares its head.
        {"treble 4/4 c5/2 v2 c5/4", 4}, // One that cannot.
    };
    for (const TCase& test : cases) {
        CTestScore score({test.staff});
        CVerticalEventChunk& event = score.Event(0, 0);
        event.GetStem(0)->ChangeStemHeight(score.GetTransaction(), 7 * kFinePerStep);
        event.GetStem(1)->ChangeStemHeight(score.GetTransaction(), -7 * kFinePerStep);
        event.LayoutVoices();
        EXPECT_EQ(event.GetStem(0)->GetColumnOffset(), test.expectedOffset) << test.staff;
        EXPECT_EQ(event.GetStem(1)->GetColumnOffset(), 0) << test.staff;
    }
}

TEST(VerticalEventLayout, MovesARestOffTheBeamOfItsVoice)
{
    for (const bool down : {false, true}) {
        CTestScore score({down ? "treble 4/4 c6/8 r c6 r/8 r/4 r/2" : "treble 4/4 c4/8 r c4 r/8 r/4 r/2"});
        CBeamChunkData& beam = *CBeamChunkData::Create(score.GetTransaction(), score.Staff());
        for (const int index : {0, 2}) {
            CStemChunk& stem = *score.Event(0, index).GetStem(0);
            stem.ChangeStemHeight(score.GetTransaction(), (down ? -7 : 7) * kFinePerStep);
            beam.Associate(score.GetTransaction(), stem);
        }
        beam.AutoPlace(score.GetTransaction());
        score.FlushChanges();
        CVerticalEventChunk& middle = score.Event(0, 1);
        middle.LayoutVoices();
        const auto& rest = static_cast<const CRestChunk&>(*middle.GetMember(0));
        const int beamEnd =
            WithoutStaffFine(down ? score.Event(0, 0).GetStem(0)->GetBottom() : score.Event(0, 0).GetStem(0)->GetTop());
        if (down)
            EXPECT_GT(WithoutStaffFine(rest.GetBottom()), beamEnd);
        else
            EXPECT_LT(WithoutStaffFine(rest.GetTop()), beamEnd);
        EXPECT_EQ((rest.GetShownPitch() - rest.GetBasePitch()) % 2, 0);
        // A rest that no beam passes keeps its place.
        const auto& free = static_cast<const CRestChunk&>(*score.Event(0, 3).GetMember(0));
        score.Event(0, 3).LayoutVoices();
        EXPECT_EQ(free.GetShownPitch(), free.GetBasePitch());
    }
}

} // namespace
} // namespace notavio
