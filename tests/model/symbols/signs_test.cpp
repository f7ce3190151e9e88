#include "model/layout/score_line.h"
#include "model/symbols/clef_chunk.h"
#include "model/symbols/key_signature_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/time_signature_chunk.h"
#include "tests/model/signs_fixture.h"

namespace notavio {
namespace {

using Signs = CSignsFixture;

TEST_F(Signs, EveryClefWritesItsKeysOnTheRightLetters)
{
    EXPECT_EQ(CClefChunk::GetPitchStep(ClefKind::Treble, PositionOfStep(0)), 37);
    EXPECT_EQ(CClefChunk::GetPitchStep(ClefKind::Bass, PositionOfStep(8)), 33);
    EXPECT_EQ(CClefChunk::GetPitchStep(ClefKind::TrebleOctaveDown, PositionOfStep(0)), 30);

    for (int kind = 1; CClefChunk::IsPitched(static_cast<ClefKind>(kind)); ++kind) {
        const auto clef = static_cast<ClefKind>(kind);
        for (const int direction : {1, -1}) {
            const auto positions = CKeySignatureChunk::GetAccidentalPositions(clef, direction < 0);
            for (int i = 0; i < TKeySignature::kMaxCount; ++i) {
                const int letter = CClefChunk::GetPitchStep(clef, positions[i]) % kLettersPerOctave;
                EXPECT_EQ(TKeySignature::FromFifths(direction * i).GetAlteration(letter), 0) << kind;
                EXPECT_EQ(TKeySignature::FromFifths(direction * (i + 1)).GetAlteration(letter), direction) << kind;
            }
        }
    }
}

TEST_F(Signs, AClefChangeStaysBetweenItsNeighbours)
{
    AddPart(1);
    CVerticalEventChunk::Create(Edit(), Measure(0), 20000);
    CClefChunk& clef = *CClefChunk::Create(Edit(), Measure(0), 8000, ClefKind::Bass);
    int allowed = 0;
    EXPECT_FALSE(clef.CanMoveTo(25000, &allowed));
    EXPECT_THAT(allowed, testing::AllOf(testing::Gt(8000), testing::Lt(20000)));
    clef.SetPositionUndoable(Edit(), 0);
    EXPECT_EQ(clef.GetPosition(), 1);
}

TEST_F(Signs, AKeyCancelsWhatItDrops)
{
    AddPart(2);
    const std::tuple<int, int, int, int> cases[] = {{5, 3, 2, 550}, {3, -2, 3, 550}, {-2, 0, 2, 250}, {2, 2, 0, 0}};
    for (const auto& [before, fifths, naturals, width] : cases) {
        CKeySignatureChunk::Create(Edit(), Measure(0), TKeySignature::FromFifths(before));
        const auto* key = CKeySignatureChunk::Create(Edit(), Measure(1), TKeySignature::FromFifths(fifths));
        EXPECT_EQ(key->GetCancelCount(), naturals);
        EXPECT_EQ(key->GetWidth(100, true), width);
    }
}

TEST_F(Signs, ATimeSignatureHoldsUpToTheNext)
{
    AddPart(4);
    const auto lengths = [&] {
        return std::vector{Bar(0).GetLength(), Bar(1).GetLength(), Bar(2).GetLength(), Bar(3).GetLength()};
    };
    CTimeSignatureChunk::Create(Edit(), Bar(0), {2, TTimeSignature::kAsSymbol});
    CTimeSignatureChunk::Create(Edit(), Bar(3), {2, 4});
    ExpectUndoable([&] { CTimeSignatureChunk::Create(Edit(), Bar(1), {6, 8}); });
    EXPECT_THAT(lengths(), testing::ElementsAre(172032, 129024, 129024, 86016));
    ExpectUndoable([&] { Bar(1).GetOwnTimeSignature()->Delete(Edit()); });
    EXPECT_THAT(lengths(), testing::ElementsAre(172032, 172032, 172032, 86016));
}

TEST_F(Signs, EndingsShapeTheirBarlinesAndFindEachOther)
{
    AddPart(4);
    Barline(1).SetAltRepeatNum(Edit(), 1);
    Barline(3).SetAltRepeatEnd(Edit(), true);
    EXPECT_EQ(Barline(3).GetType(), BarlineType::Ending);
    ExpectUndoable([&] { Barline(3).SetAltRepeatNum(Edit(), 2); });
    EXPECT_EQ(Barline(3).GetType(), BarlineType::RightRepeat);
    EXPECT_EQ(Barline(1).FindEndingClose(), &Barline(3));
    EXPECT_EQ(Barline(3).GetClosedEnding(), 1u);
    EXPECT_EQ(Barline(3).FindEndingClose(), nullptr);
}

TEST_F(Signs, ACopiedBarlineKeepsItsTypeAndRepeatCount)
{
    AddPart(3);
    Barline(1).SetEndingMask(2);
    Barline(1).SetType(BarlineType::LeftRepeat);
    Barline(1).ApplyParam(BarlineParam::RepeatCount, 4);
    CJumpChunk::Create(Edit(), Barline(1), JumpKind::Segno);
    ExpectUndoable([&] { Barline(1).CopyAttributesTo(Barline(2), Edit()); });
    EXPECT_EQ(Barline(2).GetType(), BarlineType::LeftRepeat);
    EXPECT_EQ(Barline(2).GetRepeatCount(), 4);
    EXPECT_TRUE(Barline(2).HasJumpOfKind(JumpKind::Segno));
}

TEST_F(Signs, RemovingABarlineJoinsItsBars)
{
    AddPart(3);
    Barline(1).SetType(BarlineType::DoubleRepeat);
    CJumpChunk::Create(Edit(), Barline(1), JumpKind::Fine)->ChangePosition(Edit(), {-300, FineOfStep(11)});
    Barline(2).SetType(BarlineType::Double);
    CClefChunk::Create(Edit(), Measure(1), kMeasureSpan / 2, ClefKind::Alto);
    const int width = Bar(0).GetWidth() + Bar(1).GetWidth();

    EXPECT_FALSE(Barline(0).RemoveByJoiningBars(Edit()));
    ExpectUndoable([&] { Barline(1).RemoveByJoiningBars(Edit()); });
    ASSERT_EQ(Grid().GetSystemCount(), 2);
    EXPECT_EQ(Bar(0).GetWidth(), width);
    EXPECT_EQ(Barline(1).GetType(), BarlineType::Double);
    EXPECT_GT(Measure(0).FindChunk(tag::kClef)->GetPosition(), kMeasureSpan / 2);
}

TEST_F(Signs, DraggingABarlineTradesWidthBetweenItsBars)
{
    CPart& part = AddPart(3);
    const auto drag = [&](int distance) {
        part.Reformat();
        Barline(0).FindLineStart()->EnsureItems();
        CEditHandlePool handles;
        Barline(1).GetFirstGraphicItem()->CreateHandles(handles);
        const CEditHandle& handle = handles.GetHandles().at(0);
        Barline(1).Move(handle, handle.x + distance, handle.y, Edit());
    };
    drag(0);
    const int left = Bar(0).GetWidth();
    const int right = Bar(1).GetWidth();
    EXPECT_EQ(Barline(1).FindLineStart(), nullptr);

    ExpectUndoable([&] { drag(700); });
    EXPECT_EQ(std::pair(Bar(0).GetWidth(), Bar(1).GetWidth()), std::pair(left + 700, right - 700));
    drag(1000000);
    EXPECT_EQ(Bar(1).GetWidth(), 1);
}

} // namespace
} // namespace notavio
