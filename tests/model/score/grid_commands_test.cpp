#include "model/operations/sign_operations.h"
#include "model/score/paste_context.h"
#include "model/symbols/notes/beam_chunk.h"
#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/tempo_mark_chunk.h"
#include "tests/model/signs_fixture.h"

namespace notavio {
namespace {

class GridCommands : public CSignsFixture {
protected:
    CStemChunk& AddNote(CMeasure& measure, int x = 1000, int voice = 0)
    {
        const CUndoGroup group(Edit(), "Insert note");
        CVerticalEventChunk& event = *CVerticalEventChunk::Create(Edit(), measure, x);
        CStemChunk& stem = *CStemChunk::Create(Edit(), event, voice, NoteValue::Eighth);
        CNoteChunk::Create(Edit(), stem, PositionOfStep(2));
        return stem;
    }

    void Paste(int firstBar, const TPasteOptions& options)
    {
        CPasteAssociationsMap associations;
        ExpectUndoable([&] { Grid(1).PasteInto(Grid(), firstBar, {Edit(), associations, &options}); });
    }
};

TEST_F(GridCommands, RemovingEmptyBarsKeepsTheOnlyMusic)
{
    AddPart(4);
    CKeySignatureChunk::Create(Edit(), Measure(0), TKeySignature::FromFifths(2));
    AddNote(Measure(2));
    CVerticalEventChunk::Create(Edit(), Measure(3), 1000);
    ExpectUndoable([&] { Grid().RemoveEmptyBars(Edit()); });
    ASSERT_EQ(Grid().GetSystemCount(), 1);
    EXPECT_EQ(Measure(0).GetVerticalEvents().size(), 1u);
    EXPECT_EQ(Measure(0).GetKeySignature()->GetFifths(), 2);
}

TEST_F(GridCommands, AnExpandedRestEndsAtItsBarline)
{
    AddPart(2);
    Bar(0).SetMultiRestCount(3);
    Barline(1).SetType(BarlineType::Double);
    ExpectUndoable([&] { Grid().ExpandMultiRests(Edit()); });
    ASSERT_EQ(Grid().GetSystemCount(), 4);
    EXPECT_EQ(Barline(3).GetType(), BarlineType::Double);
    EXPECT_EQ(Bar(3).GetNumber(), 4);
}

TEST_F(GridCommands, BeamingASelectionTwiceTakesTheBeamAway)
{
    AddPart(1);
    std::vector<CStemChunk*> stems;
    for (const auto& [x, voice] : {std::pair{1000, 0}, {5000, 0}, {9000, 1}})
        stems.push_back(&AddNote(Measure(0), x, voice));
    for (CStemChunk* stem : stems)
        stem->Select();
    Grid().BeamNotes(Edit());
    ASSERT_TRUE(stems[0]->IsBeamed());
    EXPECT_EQ(stems[0]->GetBeam()->GetMemberCount(), 2);

    stems[2]->Deselect();
    ExpectUndoable([&] { Grid().BeamNotes(Edit()); });
    EXPECT_THAT(Grid().GetStaff(0)->GetSpanners(), testing::IsEmpty());
}

TEST_F(GridCommands, NewVoicesCanBeTakenOutAgain)
{
    AddPart(2);
    AddNote(Measure(0));
    const CSystemManager::TVoiceUsage before = Grid().GetVoiceUsage();
    AddNote(Measure(1), 1000, 0);
    AddNote(Measure(1), 9000, 2);
    Grid().DeleteNewVoices(Edit(), before);
    EXPECT_EQ(Measure(1).GetVerticalEvents().size(), 1u);
}

TEST_F(GridCommands, OssiaStavesThatNeverMeetBecomeOne)
{
    AddPart(2);
    for (const int bar : {0, 1}) {
        Grid().AddStaff(0, OssiaKind::Above);
        AddNote(Measure(bar));
        Measure(1 - bar).SetVisible(false);
    }
    ExpectUndoable([&] { Grid().MergeAdjacentOssiaStaves(Edit()); });
    EXPECT_FALSE(Grid().GetStaff(0)->HasVisibleMeasure());
    EXPECT_TRUE(Measure(0, 1).HasVoice(0) && Measure(1, 1).HasVoice(0));

    ExpectUndoable([&] { Grid().DeleteUnusedOssiaStaves(Edit()); });
    EXPECT_EQ(Grid().GetStaffCount(), 1);
}

TEST_F(GridCommands, TheLastTempoOfABarStartsTheNext)
{
    AddPart(3, 2);
    CTempoMarkChunk::Create(Edit(), Measure(0, 0), 20000, {{NoteValue::Quarter, 0, 70}});
    CTempoMarkChunk::Create(Edit(), Measure(0, 1), 10000, {{NoteValue::Quarter, 0, 90}});
    Grid().PropagateStartTempi();
    EXPECT_EQ(Bar(0).GetStartTempo(), 120);
    EXPECT_EQ(Bar(2).GetStartTempo(), 70);
}

TEST_F(GridCommands, InsertedBarsLeaveTheFollowingOnesTheirSigns)
{
    AddPart(2);
    AddPart(1, 2);
    for (const int part : {0, 1}) {
        CClefChunk::Create(Edit(), Measure(0, 0, part), 0, part == 0 ? ClefKind::Bass : ClefKind::Alto);
        CKeySignatureChunk::Create(Edit(), Measure(0, 0, part), TKeySignature::FromFifths(1 + part));
        CTimeSignatureChunk::Create(Edit(), Bar(0, part), {3 + 2 * part, 4});
    }
    AddNote(Measure(0, 1, 1));
    Paste(1, {.insert = true, .atBarline = true, .styleMap = {}, .templateMap = {}});

    ASSERT_EQ(Grid().GetSystemCount(), 3);
    ASSERT_EQ(Grid().GetStaffCount(), 2);
    EXPECT_EQ(Measure(1, 1).GetVerticalEvents().size(), 1u);
    const auto signsOf = [&](int bar) {
        return std::tuple(Measure(bar).GetStartClef()->GetKind(), Measure(bar).GetKeySignature()->GetFifths(),
                          Bar(bar).GetTimeSignature()->GetNumerator());
    };
    EXPECT_EQ(signsOf(1), std::tuple(ClefKind::Alto, 2, 5));
    EXPECT_EQ(signsOf(2), signsOf(0));
}

TEST_F(GridCommands, ReplacingGoesToTheStaffOfTheSameInstrumentAndAddsBars)
{
    AddPart(1, 2);
    AddPart(2);
    Grid().GetStaff(1)->SetTemplate(5);
    Grid(1).GetStaff(0)->SetTemplate(5);
    Barline(0).SetType(BarlineType::LeftRepeat);
    AddNote(Measure(0, 1), 30000);
    AddNote(Measure(0, 0, 1), 1000);
    AddNote(Measure(1, 0, 1), 2000);
    Paste(0, {.atBarline = true, .replace = true, .styleMap = {}, .templateMap = {}});

    ASSERT_EQ(Grid().GetSystemCount(), 2);
    EXPECT_EQ(Grid().GetStaffCount(), 2);
    ASSERT_EQ(Measure(0, 1).GetVerticalEvents().size(), 1u);
    EXPECT_EQ(Measure(0, 1).GetVerticalEvents()[0]->GetPosition(), 1000);
    EXPECT_EQ(Barline(0).GetType(), BarlineType::LeftRepeat);
}

TEST_F(GridCommands, AnAppendedPageKeepsItsRepeatAndContinuesTheStaves)
{
    AddPart(1);
    AddPart(1);
    Grid(1).AddStaff(0, OssiaKind::Above);
    Barline(1).SetType(BarlineType::RightRepeat);
    Barline(0, 1).SetType(BarlineType::LeftRepeat);
    CJumpChunk::Create(Edit(), Barline(0, 1), JumpKind::Segno);
    AddNote(Measure(0));
    AddNote(Measure(0, 1, 1));

    CScore& score = m_document.GetScore();
    const std::unique_ptr<CPart> page = score.TakePart(*score.GetPart(1));
    Grid().AppendPart(page->GetSystemManager(), false);
    Reopen();

    ASSERT_EQ(Grid().GetStaffCount(), 2);
    EXPECT_FALSE(Measure(0, 0).IsVisible());
    EXPECT_TRUE(Measure(0, 1).HasVoice(0) && Measure(1, 1).HasVoice(0));
    EXPECT_EQ(Barline(1).GetType(), BarlineType::DoubleRepeat);
    EXPECT_TRUE(Barline(1).HasJumpOfKind(JumpKind::Segno));
}

TEST_F(GridCommands, FinishingDissolvesHeaderAndCourtesyBars)
{
    // header |: music, first ending :| second ending || courtesy key | music in the new key
    AddPart(6, 2);
    CClefChunk::Create(Edit(), Measure(0), 0, ClefKind::Bass);
    CKeySignatureChunk::Create(Edit(), Measure(0), TKeySignature::FromFifths(1, false));
    CTimeSignatureChunk::Create(Edit(), Bar(0), {3, 4});
    Barline(1).SetType(BarlineType::LeftRepeat);
    Barline(2).SetEndingMask(CBarlineChunk::kUnreadEndings);
    Barline(3).SetEndingMask(CBarlineChunk::kUnreadEndings);
    Barline(3).SetEndsEnding(true);
    Barline(4).SetType(BarlineType::Double);
    Barline(4).SetEndsEnding(true);
    for (const int bar : {3, 4, 5})
        CKeySignatureChunk::Create(Edit(), Measure(bar), TKeySignature::FromFifths(bar == 3 ? 1 : -2, false));
    for (const int bar : {1, 2, 3, 5})
        AddNote(Measure(bar));
    for (const auto& measure : Grid().GetStaff(1)->GetMeasures())
        measure->SetLineCount(1);

    ASSERT_TRUE(Grid().FinishRecognition(Edit(), [](CStaff&) { return true; }));
    ASSERT_EQ(Grid().GetSystemCount(), 4);
    EXPECT_EQ(Barline(0).GetType(), BarlineType::LeftRepeat);
    EXPECT_EQ(Measure(0).GetStartClef()->GetKind(), ClefKind::Bass);
    EXPECT_EQ(Bar(0).GetTimeSignature()->GetNumerator(), 3);
    EXPECT_EQ(std::tuple(Barline(1).GetEndingMask(), Barline(3).GetClosedEnding()), std::tuple(1u, 2u));
    EXPECT_EQ(Measure(2).GetKeySignature(), Measure(0).GetOwnKeySignature());
    EXPECT_EQ(Barline(3).GetType(), BarlineType::Double);
    EXPECT_EQ(Measure(3).GetKeySignature()->GetKey(), TKeySignature::FromFifths(-2, true));
    EXPECT_TRUE(Grid().GetStaff(1)->HasPercussionClef());
}

} // namespace
} // namespace notavio
