#include "tests/model/notes/note_test_support.h"

#include "model/symbols/notes/staff_timing.h"

#include <random>

namespace notavio {
namespace {

using Beats = std::vector<double>;

// A column printed at that beat of a 4/4 bar, with the lengths of its voices in beats.
struct TColumn {
    double place;
    std::array<double, kVoiceCount> lengths;
};
using Staff = std::vector<TColumn>;

std::vector<Beats> Time(const std::vector<Staff>& bar)
{
    std::vector<TTimedStaff> staves;
    for (const Staff& staff : bar) {
        TTimedStaff& timed = staves.emplace_back();
        for (const TColumn& column : staff) {
            TTimedColumn& entry = timed.columns.emplace_back();
            entry.x = static_cast<int>(column.place * kMeasureSpan / 4);
            for (int voice = 0; voice < kVoiceCount; ++voice)
                entry.voices[voice].length = column.lengths[voice] * kQuarterTicks;
        }
    }
    TimeStaves(staves, kWholeTicks, false);
    std::vector<Beats> onsets;
    for (const TTimedStaff& staff : staves) {
        onsets.emplace_back();
        for (const TTimedColumn& column : staff.columns)
            onsets.back().push_back(std::round(column.onset / kQuarterTicks * 1e6) / 1e6);
    }
    return onsets;
}

const Staff kFourQuarters{{0, {1}}, {1, {1}}, {2, {1}}, {3, {1}}};

TEST(StaffTiming, ReadsOneStaffByItsVoices)
{
    const struct {
        const char* what;
        Staff staff;
        Beats onsets;
    } cases[] = {
        {"positions do not matter", {{0, {2}}, {0.3, {1}}, {3.9, {1}}}, {0, 2, 3}},
        {"a voice that stops early", {{0, {2, 1}}, {2, {2}}}, {0, 2}},
        {"a voice that enters under a held note", {{0, {4}}, {2, {0, 1}}, {3, {0, 1}}}, {0, 2, 3}},
        {"a voice that enters and joins the other", {{0, {2}}, {1.5, {0, 0.5}}, {2, {2, 2}}}, {0, 1.5, 2}},
        {"a gap in the second voice", {{0, {1, 1}}, {1, {1}}, {2, {1}}, {3, {1, 1}}}, {0, 1, 2, 3}},
        {"a note entered into the wrong voice", {{0, {2, 1}}, {1, {1}}, {2, {2, 2}}}, {0, 1, 2}},
        {"a short bar stays at the start", {{1, {1}}, {3, {1}}}, {0, 1}},
        {"a long bar is not squeezed", {{0, {2}}, {1.5, {2}}, {3, {2}}}, {0, 2, 4}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Time({test.staff})[0], test.onsets) << test.what;
}

TEST(StaffTiming, AStaffThatDoesNotAddUpFollowsTheColumnsOfOneThatDoes)
{
    const struct {
        const char* what;
        Staff staff;
        Beats onsets;
    } cases[] = {
        {"a missed dot", {{0, {1}}, {1.5, {0.5}}, {2.02, {2}}}, {0, 1.5, 2}},
        {"a missed rest at the start", {{1.03, {1}}, {2, {2}}}, {1, 2}},
        {"a missed rest inside", {{0, {1}}, {2, {1}}, {2.97, {1}}}, {0, 2, 3}},
        {"a quarter read as a half", {{0, {2}}, {1, {1}}, {2, {2}}}, {0, 1, 2}},
        {"a missed beam", {{0, {1}}, {0.5, {1}}, {1, {1}}, {2, {2}}}, {0, 0.5, 1, 2}},
        {"a missed triplet", {{0, {0.5}}, {0.33, {0.5}}, {0.67, {0.5}}, {1, {1}}, {2, {2}}}, {0, 1 / 3., 2 / 3., 1, 2}},
        {"a missed triplet at the end", {{0, {3}}, {3, {0.5}}, {3.33, {0.5}}, {3.67, {0.5}}}, {0, 3, 10 / 3., 11 / 3.}},
        {"a staff that adds up keeps its own times", {{0, {0.5}}, {1, {1.5}}, {3, {2}}}, {0, 0.5, 2}},
    };
    for (const auto& test : cases) {
        const std::vector<Beats> onsets = Time({test.staff, kFourQuarters});
        ASSERT_EQ(onsets[0].size(), test.onsets.size());
        for (size_t i = 0; i < test.onsets.size(); ++i)
            EXPECT_NEAR(onsets[0][i], test.onsets[i], 1e-4) << test.what << ", column " << i;
        EXPECT_EQ(onsets[1], (Beats{0, 1, 2, 3})) << test.what;
    }
}

// What an importer relies on, also in bars that are shorter or longer than their time signature.
TEST(StaffTiming, VoicesWithoutGapsAreTimedExactly)
{
    const std::vector<Beats> figures{{1},
                                     {0.5, 0.5},
                                     {0.75, 0.25},
                                     {1 / 3., 1 / 3., 1 / 3.},
                                     {.2, .2, .2, .2, .2},
                                     {2},
                                     {1.5, 0.5},
                                     {0.25, 0.25, 0.25, 0.25}};
    std::mt19937 random(7);
    for (int round = 0; round < 1000; ++round) {
        const int beats = 1 + int(random() % 6);
        std::vector<Staff> bar;
        std::vector<Beats> expected;
        for (int staff = 0; staff < 3; ++staff) {
            std::map<double, TColumn> columns;
            for (int voice = 0, voices = 1 + int(random() % 3); voice < voices; ++voice) {
                const int end = voice == 0 ? beats : 1 + int(random() % beats);
                for (double time = 0; time < end - 0.01;) {
                    const Beats& figure = figures[random() % figures.size()];
                    if (time + std::accumulate(figure.begin(), figure.end(), 0.0) > end + 0.01)
                        continue;
                    for (const double length : figure) {
                        TColumn& column = columns[std::round(time * 1e6) / 1e6];
                        column.place = time * 4 / beats;
                        column.lengths[voice] = length;
                        time += length;
                    }
                }
            }
            bar.emplace_back();
            expected.emplace_back();
            for (const auto& [time, column] : columns) {
                bar.back().push_back(column);
                expected.back().push_back(time);
            }
        }
        ASSERT_EQ(Time(bar), expected) << "round " << round;
    }
}

TEST(BarTiming, FollowsEditsAndUndo)
{
    CTestScore test({"treble 4/4 c4/4 d4 e4 f4"});
    StemAt(test, 0, 0).ChangeDots(test.GetTransaction(), 1);
    EXPECT_EQ(OnsetsOf(test.Measure(0)), (Beats{0, 1.5, 2.5, 3.5}));
    EXPECT_TRUE(test.Measure(0).HasRhythmError());
    test.Undo();
    EXPECT_EQ(OnsetsOf(test.Measure(0)), (Beats{0, 1, 2, 3}));
    EXPECT_FALSE(test.Measure(0).HasRhythmError());
    EXPECT_EQ(test.Measure(0).GetPositionAtTime(kQuarterTicks), test.Event(0, 1).GetPosition());
}

TEST(BarTiming, PickupsAndMeasureRestsAreNoErrors)
{
    CTestScore test({"treble 3/4 g4/4 | c5/2. | c5/2 | c5/2", "bass r/1 | r/1 | c3/2. | c3/2"});
    test.Bar(3).ChangeParam(test.GetTransaction(), BarParam::Playback, 0);
    std::vector<bool> errors;
    for (int bar = 0; bar < 4; ++bar)
        for (int staff = 0; staff < 2; ++staff)
            errors.push_back(test.Measure(bar, staff).HasRhythmError());
    EXPECT_EQ(errors, (std::vector<bool>{false, false, false, false, true, false, false, false}));

    EXPECT_EQ(test.Bar(0).GetWrittenLength(), kQuarterTicks);
    const CDurationChunk& rest = *test.Event(1, 0, 1).GetMember(0);
    EXPECT_TRUE(rest.IsMeasureRest());
    EXPECT_EQ(rest.GetLength(false), 3 * kQuarterTicks);
    EXPECT_EQ(test.Bar(1).GetWrittenLength(), 3 * kQuarterTicks);
}

TEST(BarTiming, GraceNotesTakeTheirTimeFromTheNoteTheyLeadTo)
{
    CTestScore test({"treble 2/4 c4/4 d4/8 e4"});
    const auto addGraces = [&](int before, int count) {
        const int x = test.Event(0, before).GetPosition();
        for (int i = count; i > 0; --i) {
            auto& grace = *CVerticalEventChunk::Create(test.GetTransaction(), test.Measure(0), x - i * 100, true);
            CStemChunk::Create(test.GetTransaction(), grace, 0, NoteValue::Eighth);
        }
    };
    addGraces(1, 4);
    addGraces(0, 1);
    EXPECT_EQ(test.Event(0, 0).GetTime(), 0);
    EXPECT_EQ(test.Event(0, 1).GetTime(), kEighth / 3);
    EXPECT_EQ(StemAt(test, 0, 1).GetLength(false), kQuarterTicks - kEighth / 3);
    // Four of them would leave nothing of an eighth.
    EXPECT_EQ(test.Event(0, 6).GetTime(), kQuarterTicks + kEighth / 2);
    EXPECT_EQ(test.Event(0, 7).GetTime(), 3 * kEighth);
    EXPECT_FALSE(test.Measure(0).HasRhythmError());
}

// The step of the lowest note of each stem or rest in a voice.
Ints StepsInVoice(const CMeasure& measure, int voice)
{
    Ints steps;
    for (const CVerticalEventChunk* event : measure.GetVerticalEvents())
        if (const CDurationChunk* member = event->GetMember(voice))
            steps.push_back(StepOf(member->GetLowestPosition()));
    return steps;
}

TEST(VoiceMatcher, SortsScrambledVoicesBack)
{
    std::mt19937 random(3);
    for (int round = 0; round < 30; ++round) {
        CTestScore test({"treble 4/4 e5/2 f5/4. g5/8 v2 e4/4 f4 g4/8 a4 b4/4"});
        CUndoTransaction& transaction = test.GetTransaction();
        for (CVerticalEventChunk* event : test.Measure(0).GetVerticalEvents()) {
            if (CStemChunk* lower = event->GetStem(1))
                lower->FlipStem(transaction);
            // As entering and recognition leave them: in the first free voices.
            const bool swaps = event->CountVoices() == 1 ? !event->GetMember(0) : random() % 2 == 0;
            if (swaps)
                transaction.Do<COpVeReorderVoices>(*event, TVoiceOrder{1, 0, 2, 3});
        }
        test.Measure(0).MatchVoices(transaction);
        ASSERT_EQ(StepsInVoice(test.Measure(0), 0), (Ints{7, 8, 9})) << round;
        ASSERT_EQ(StepsInVoice(test.Measure(0), 1), (Ints{0, 1, 2, 3, 4})) << round;
        ASSERT_FALSE(test.Measure(0).HasRhythmError());
    }
}

TEST(VoiceMatcher, RespectsPermanentVoicesAndBeams)
{
    CTestScore test({"treble 2/4 c5/8 d5 e5/4"});
    BeamOver(test.GetTransaction(), {&StemAt(test, 0, 0), &StemAt(test, 0, 1)});
    ExpectUndoable(test, [&](CUndoTransaction& transaction) { StemAt(test, 0, 1).SetVoice(transaction, 2); });
    EXPECT_EQ(StepsInVoice(test.Measure(0), 2), (Ints{5, 6}));
    test.Measure(0).MatchVoices(test.GetTransaction());
    EXPECT_EQ(StepsInVoice(test.Measure(0), 2), (Ints{5, 6, 7}));
}

TEST(ScannedMeasure, JoinsColumnsAndFindsTheNotesOfATie)
{
    CTestScore test({"treble 2/4"});
    CUndoTransaction& transaction = test.GetTransaction();
    const auto scan = [&](int left, int step, bool down) {
        auto& event = *CVerticalEventChunk::Create(transaction, test.Measure(0), left * 100);
        CStemChunk& stem = *CStemChunk::Create(transaction, event, 0, NoteValue::Quarter);
        CNoteChunk* note = CNoteChunk::Create(transaction, stem, PositionOfStep(step));
        CImageRect rect;
        rect.Set(0, {left, 190 - 10 * step, left + 24, 210 - 10 * step});
        note->SetImageRect(rect);
        if (down)
            stem.FlipStem(transaction);
        return note;
    };
    const CNoteChunk* upper = scan(20, 4, false);
    const CNoteChunk* lower = scan(22, 2, true);
    scan(150, 5, false);
    const CNoteChunk* movedAside = scan(174, 4, true);

    // The end of a tie under the upper note is about as near to the lower one.
    EXPECT_EQ(test.Measure(0).FindNoteNear({48, 171}, true, true), upper);
    EXPECT_EQ(test.Measure(0).FindNoteNear({48, 169}, true, false), lower);
    EXPECT_EQ(test.Measure(0).FindNoteNear({173, 168}, false, true), movedAside);
    EXPECT_EQ(test.Measure(0).FindNoteNear({48, 60}, true, true), nullptr);

    ExpectUndoable(test, [&](CUndoTransaction&) { test.Measure(0).JoinScannedColumns(transaction, 0.5); });
    EXPECT_EQ(StepsInVoice(test.Measure(0), 0), (Ints{4, 5}));
    EXPECT_EQ(StepsInVoice(test.Measure(0), 1), (Ints{2, 4}));
    EXPECT_EQ(OnsetsOf(test.Measure(0)), (Beats{0, 1}));
}

} // namespace
} // namespace notavio
