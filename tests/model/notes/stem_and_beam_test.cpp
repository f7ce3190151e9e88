#include "tests/model/notes/note_test_support.h"

namespace notavio {
namespace {

std::vector<bool> HeadsLeft(const CStemChunk& stem)
{
    std::vector<bool> sides;
    for (const auto& note : stem.GetHeads())
        sides.push_back(note->IsLeftOfStem());
    return sides;
}

TEST(Stem, HeadsASecondApartChangeSidesFromTheRoot)
{
    CTestScore test({"treble c4+d4+e4+f4/4"});
    CStemChunk& stem = StemAt(test, 0, 0);
    EXPECT_EQ(HeadsLeft(stem), (std::vector<bool>{true, false, true, false}));
    stem.GetFirstNote()->Delete(test.GetTransaction());
    stem.FlipStem(test.GetTransaction());
    EXPECT_EQ(HeadsLeft(stem), (std::vector<bool>{false, true, false}));
}

TEST(Stem, DeletingAndUndoingLosesNothing)
{
    CTestScore test({"treble c4+e4/8. d4/16 e4/8 r/4."});
    CUndoTransaction& transaction = test.GetTransaction();
    CStemChunk& stem = StemAt(test, 0, 0);
    BeamOver(transaction, {&stem, &StemAt(test, 0, 1), &StemAt(test, 0, 2)});
    stem.ChangeArticulation(transaction, Articulation::Turn, true);
    stem.ChangeFermata(transaction, MarkSide::Below);
    stem.ToggleHook(transaction);
    stem.ChangePermanentVoice(transaction, 0);
    stem.GetLastNote()->ChangeHeadShape(transaction, HeadShape::Cross);
    stem.GetLastNote()->SetVelocity(transaction, 33);
    test.Event(0, 0).ChangeLyricText(transaction, 1, "la", '-');

    ExpectUndoable(test, [&](CUndoTransaction&) { test.Event(0, 0).Delete(transaction); });
    EXPECT_TRUE(StemAt(test, 0, 0).IsBeamed());
    ExpectUndoable(test, [&](CUndoTransaction&) { test.Event(0, 0).Delete(transaction); });
    EXPECT_TRUE(test.Staff().GetSpanners().empty());
}

TEST(Stem, MarksAreDeletedBySideAndOrnamentsExcludeEachOther)
{
    CTestScore test({"treble c5/4"});
    CUndoTransaction& transaction = test.GetTransaction();
    CStemChunk& stem = StemAt(test, 0, 0);
    for (const Articulation mark : {Articulation::Turn, Articulation::Mordent, Articulation::UpBow})
        stem.ChangeArticulation(transaction, mark, true);
    stem.ChangeArticulation(transaction, Articulation::Staccato, false);
    EXPECT_EQ(stem.GetArticulations().turn, MarkSide::None);

    CGraphicItem above;
    above.flags = item_flag::kMarksAbove;
    EXPECT_EQ(stem.GetItemToolId(above), Tool::Mordent);
    stem.Delete(transaction, &above);
    CStemArticulations left;
    left.staccato = MarkSide::Below;
    EXPECT_EQ(stem.GetArticulations(), left);
}

TEST(Stem, AChordSplitsIntoTwoVoices)
{
    CTestScore test({"treble c4+e4+g4+c5/2."});
    ExpectUndoable(test, [&](CUndoTransaction& transaction) { StemAt(test, 0, 0).SplitChord(transaction); });
    const CStemChunk& lower = *test.Event(0, 0).GetStem(1);
    EXPECT_EQ(lower.CollectKeys(), (Ints{60, 64}));
    EXPECT_TRUE(lower.IsStemDown());
    EXPECT_EQ(lower.GetDots(), 1);
}

TEST(Beam, StemsReachAStraightLineThatClearsEveryNote)
{
    CTestScore test({"treble 1/4 e4/8 c5 | f4 g4"});
    const CBeamChunkData& beam =
        BeamOver(test.GetTransaction(), {&StemAt(test, 0, 0), &StemAt(test, 0, 1), &StemAt(test, 1, 0)});
    EXPECT_EQ(beam.GetEnds(), (TBeamEnds{FineOfStep(10), FineOfStep(10)}));
    EXPECT_EQ(beam.GetPieces().size(), 2u);

    ExpectUndoable(test,
                   [&](CUndoTransaction& edit) { StemAt(test, 0, 0).GetBeam()->ChangeEndY(edit, FineOfStep(14)); });
    const int first = StemAt(test, 0, 0).GetHeadX();
    const int last = test.Measure(0).GetDisplayWidth() + StemAt(test, 1, 0).GetHeadX();
    EXPECT_EQ(StemAt(test, 0, 1).GetTop(),
              FineOfStep(10) + Scale(ToFine(4), StemAt(test, 0, 1).GetHeadX() - first, last - first));
    EXPECT_EQ(StemAt(test, 1, 0).GetTop(), FineOfStep(14));
}

TEST(Beam, AFlipSurvivesPlacingAgain)
{
    CTestScore test({"treble a4/8 b4"});
    BeamOver(test.GetTransaction(), {&StemAt(test, 0, 0), &StemAt(test, 0, 1)});
    ExpectUndoable(test, [&](CUndoTransaction& transaction) { StemAt(test, 0, 0).FlipStem(transaction); });
    EXPECT_EQ(StemAt(test, 0, 1).GetStemHeight(), -CStemChunk::kDefaultHeight);
    StemAt(test, 0, 0).GetBeam()->AutoPlace(test.GetTransaction());
    EXPECT_TRUE(StemAt(test, 0, 0).IsStemDown());
}

TEST(Beam, HooksPointInwardsAtTheEndsAndAsChosenBetween)
{
    CTestScore test({"treble c5/16 c5/8 c5/16 c5/8 c5/16"});
    const auto stem = [&](int index) { return &StemAt(test, 0, index); };
    BeamOver(test.GetTransaction(), {stem(0), stem(1), stem(2), stem(3), stem(4)});
    EXPECT_EQ(stem(0)->GetBeamLines(true), (TBeamLines{0, 2}));
    EXPECT_EQ(stem(2)->GetBeamLines(true), (TBeamLines{1, 2}));
    EXPECT_EQ(stem(4)->GetBeamLines(true), (TBeamLines{2, 0}));
    stem(2)->ToggleHook(test.GetTransaction());
    EXPECT_EQ(stem(2)->GetBeamLines(true), (TBeamLines{2, 1}));
    EXPECT_EQ(stem(2)->GetBeamLines(false), (TBeamLines{1, 1}));
}

TEST(Beam, TheBeamToolsSplitAndJoin)
{
    CTestScore test({"treble c5/8 c5 c5 c5 c5"});
    const auto stem = [&](int index) { return &StemAt(test, 0, index); };
    BeamOver(test.GetTransaction(), {stem(0), stem(1), stem(2), stem(3), stem(4)});
    ExpectUndoable(test, [&](CUndoTransaction& transaction) { stem(2)->JoinNextBeam(transaction); });
    EXPECT_EQ(stem(0)->GetBeam()->GetMembers(), (std::vector<CDurationChunk*>{stem(0), stem(1)}));
    EXPECT_EQ(stem(2)->GetBeam()->GetMemberCount(), 3);
    ExpectUndoable(test, [&](CUndoTransaction& transaction) { stem(2)->JoinBothBeams(transaction); });
    EXPECT_EQ(stem(2)->GetBeam()->GetMemberCount(), 5);
    EXPECT_EQ(test.Staff().GetSpanners().size(), 1u);
}

} // namespace
} // namespace notavio
