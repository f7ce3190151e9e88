#include "editing/entry/auto_layout.h"
#include "editing/entry/note_entry.h"
#include "editing/entry/tuplet_patterns.h"

#include "model/operations/undo_manager.h"
#include "model/symbols/notes/beam_chunk.h"
#include "tests/support/test_score.h"

#include <gtest/gtest.h>

namespace notavio {
namespace {

constexpr int kAboveMiddle = OnStaff(kMiddleLine + 1);
constexpr int kOnMiddle = OnStaff(kMiddleLine);

std::vector<CStemChunk*> StemsIn(const CMeasure& measure)
{
    std::vector<CStemChunk*> stems;
    for (const CVerticalEventChunk* event : measure.GetVerticalEvents())
        for (CStemChunk* stem : event->GetStems())
            stems.push_back(stem);
    return stems;
}

class NoteEntry : public testing::Test {
protected:
    // A click in the measure at a share of its note area.
    int XAt(double share) const
    {
        const CMeasure& measure = test.Measure(1);
        return measure.GetStartInset() + static_cast<int>(measure.GetNoteAreaWidth() * share);
    }

    CNoteEntry Entry(std::uint32_t modes = 0) { return CNoteEntry(test.GetTransaction(), {modes}); }
    int UndoSteps() { return static_cast<int>(test.GetUndoManager().GetUndoTitles().size()); }

    CTestScore test{{"treble 4/4 c5/1 | r/1"}};
};

TEST_F(NoteEntry, StemsTurnDownAboveTheMiddleLineUnlessFlipped)
{
    struct TCase {
        int step;
        bool flip;
        std::uint32_t modes;
        bool down;
    };
    const TCase cases[]{
        {kOnMiddle, false, 0, false},
        {kAboveMiddle, false, 0, true},
        {kAboveMiddle, true, 0, false},
        {kAboveMiddle, false, static_cast<std::uint32_t>(EditMode::InvertStem), false},
        {OnStaff(kBottomLine), false, static_cast<std::uint32_t>(EditMode::InvertStem), true},
    };
    for (const TCase& row : cases) {
        CTestScore score{{"treble 4/4 r/1 | r/1"}};
        CNoteEntry entry(score.GetTransaction(), {row.modes});
        CMeasure& measure = score.Measure(1);
        entry.InsertNoteAt(measure, measure.GetStartInset() + measure.GetNoteAreaWidth() / 2,
                           {.durationCode = 4, .step = row.step, .flip = row.flip});
        const std::vector<CStemChunk*> stems = StemsIn(measure);
        ASSERT_EQ(stems.size(), 1u);
        const CStemChunk* stem = stems.front();
        EXPECT_EQ(stem->IsStemDown(), row.down) << row.step << " " << row.flip;
    }
}

TEST_F(NoteEntry, AClickAtTheStartOfTheNoteAreaGivesPositionOne)
{
    CMeasure& measure = test.Measure(1);
    EXPECT_EQ(MeasureXToPosition(measure, measure.GetStartInset()), 0);
    Entry().InsertRestAt(measure, measure.GetStartInset() - 50, {.durationCode = 4, .step = kOnMiddle});
    ASSERT_FALSE(measure.GetVerticalEvents().empty());
    EXPECT_EQ(measure.GetVerticalEvents().front()->GetPosition(), 1);
}

TEST_F(NoteEntry, AFifthVoiceIsRefusedWithoutAnUndoStep)
{
    CMeasure& measure = test.Measure(1);
    CNoteEntry entry = Entry();
    entry.InsertNoteAt(measure, XAt(0.5), {.durationCode = 4, .step = kOnMiddle});
    CVerticalEventChunk& event = *measure.GetVerticalEvents().back();
    for (int voice = 1; voice < 4; ++voice)
        entry.AddRestToEvent(event, {.durationCode = 4, .step = kOnMiddle});
    ASSERT_EQ(event.CountVoices(), 4);
    const int steps = UndoSteps();
    entry.AddNoteToEvent(event, {.durationCode = 4, .step = kAboveMiddle});
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(event.CountVoices(), 4);
}

TEST_F(NoteEntry, ARestBesideAStemTakesTheClickedHeight)
{
    CMeasure& measure = test.Measure(1);
    CNoteEntry entry = Entry();
    entry.InsertRestAt(measure, XAt(0.2), {.durationCode = 4, .step = OnStaff(kTopLine)});
    EXPECT_EQ(static_cast<CRestChunk*>(measure.GetVerticalEvents().back()->GetMember(0))->GetBasePitch(),
              CRestChunk::kDefaultPosition);
    entry.InsertNoteAt(measure, XAt(0.6), {.durationCode = 4, .step = kOnMiddle});
    CVerticalEventChunk& event = *measure.GetVerticalEvents().back();
    entry.AddRestToEvent(event, {.durationCode = 4, .step = OnStaff(kTopLine)});
    const auto* rest = dynamic_cast<CRestChunk*>(event.GetMember(1));
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(LineOf(rest->GetBasePitch()), kTopLine);
}

TEST_F(NoteEntry, AWholeNoteChangedToAQuarterGetsAStem)
{
    CStemChunk& whole = *test.Event(0, 0).GetStem(0);
    ASSERT_EQ(whole.GetDurationCode(), 2);
    Entry().ApplyNoteToolToStem(whole, {.durationCode = 4, .step = kAboveMiddle});
    EXPECT_EQ(whole.GetDurationCode(), 4);
    EXPECT_EQ(std::abs(whole.GetStoredStemHeight()), 0x700);
    EXPECT_EQ(test.GetUndoManager().GetUndoTitles().front(), "Change note");
}

TEST_F(NoteEntry, RightAndLeftBeamsTakeTurns)
{
    CMeasure& measure = test.Measure(1);
    TEntryTools tools{};
    tools.rightBeam = true;
    CNoteEntry first(test.GetTransaction(), tools);
    first.InsertNoteAt(measure, XAt(0.2), {.durationCode = 5, .step = kOnMiddle});
    EXPECT_EQ(first.GetNextBeamTool(), Tool::LeftBeam);
    tools = {};
    tools.leftBeam = true;
    CNoteEntry second(test.GetTransaction(), tools);
    second.InsertNoteAt(measure, XAt(0.4), {.durationCode = 5, .step = kOnMiddle});
    EXPECT_EQ(second.GetNextBeamTool(), Tool::RightBeam);
    const std::vector<CStemChunk*> stems = StemsIn(measure);
    ASSERT_EQ(stems.size(), 2u);
    ASSERT_NE(stems[0]->GetBeam(), nullptr);
    EXPECT_EQ(stems[0]->GetBeam(), stems[1]->GetBeam());
}

TEST_F(NoteEntry, EnteringInAHiddenOrRepeatingBarRestoresItInTheSameStep)
{
    CMeasure& measure = test.Measure(1);
    {
        const CUndoGroup group(test.GetTransaction(), "Prepare");
        measure.Show(test.GetTransaction(), false);
        measure.MakeRepeatLast(test.GetTransaction(), true);
    }
    const int steps = UndoSteps();
    Entry().InsertNoteAt(measure, XAt(0.5), {.durationCode = 4, .step = kOnMiddle});
    EXPECT_TRUE(measure.IsVisible());
    EXPECT_FALSE(measure.RepeatsLast());
    EXPECT_EQ(UndoSteps(), steps + 1);
}

TEST(AutoLayout, BeamGroupsFollowTheMetre)
{
    struct TCase {
        int numerator;
        int denominator;
        int length;
    };
    for (const TCase row :
         {TCase{4, 4, kWholeTicks / 2}, TCase{3, 4, kWholeTicks / 4}, TCase{6, 8, 3 * kWholeTicks / 8},
          TCase{2, 2, kWholeTicks / 2}, TCase{3, 8, kWholeTicks / 8}})
        EXPECT_EQ(GetBeamGroupLength(row.numerator, row.denominator), row.length)
            << row.numerator << "/" << row.denominator;

    CTestScore test{{"treble 4/4 c5/8 d5 e5 f5 g5 r/8 a5/4"}};
    BeamMeasure(test.GetTransaction(), test.Measure(0));
    const auto beamOf = [&](int index) { return test.Event(0, index).GetMember(0)->GetBeam(); };
    ASSERT_NE(beamOf(0), nullptr);
    EXPECT_EQ(beamOf(0)->GetMembers().size(), 4u);
    EXPECT_EQ(beamOf(4), nullptr); // alone before the rest
}

TEST(TupletPatterns, APatternIsPutIntoWords)
{
    struct TCase {
        std::string pattern;
        std::string words;
    };
    const TCase cases[]{
        {"E0E0E0", "eighth notes"},
        {"E0E0e0", "eighth notes and eighth rest"},
        {"D1E0F0f0", "quarter dotted note, eighth note, sixteenth note and sixteenth rest"},
    };
    for (const TCase& row : cases)
        EXPECT_EQ(DescribeRhythmPattern(row.pattern), row.words);
    EXPECT_EQ(NameTuplets(3), "triplets");
    EXPECT_EQ(NameTuplets(9), "9-tuplets");

    CTestScore test{{"treble 4/4 c5/8 d5 r/8 e5/4."}};
    std::vector<CDurationChunk*> members;
    for (const CVerticalEventChunk* event : test.Measure(0).GetVerticalEvents())
        members.push_back(event->GetMember(0));
    EXPECT_EQ(GetRhythmPattern(members), "E0E0e0D1");
}

} // namespace
} // namespace notavio
