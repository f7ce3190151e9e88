#include "model/symbols/notes/vertical_event_layout.h"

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

} // namespace
} // namespace notavio
