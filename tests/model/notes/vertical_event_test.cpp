#include "tests/model/notes/note_test_support.h"

namespace notavio {
namespace {

std::string VersesOf(const CVerticalEventChunk& event)
{
    std::string verses;
    for (int verse = 0; verse < event.CountLyrics(); ++verse)
        verses += event.GetLyric(verse).GetText() + ",";
    return verses;
}

TEST(VerticalEvent, VersesAreInsertedDeletedAndTrimmed)
{
    CTestScore test({"treble c4/4"});
    CUndoTransaction& transaction = test.GetTransaction();
    for (const int verse : {3, 0, 1})
        test.Event(0, 0).ChangeLyricText(transaction, verse, std::to_string(verse), '_');
    EXPECT_EQ(VersesOf(test.Event(0, 0)), "0,1,,3,");
    ExpectUndoable(test, [&](CUndoTransaction&) { test.Event(0, 0).DeleteLyric(transaction, 0); });
    EXPECT_EQ(VersesOf(test.Event(0, 0)), "1,,3,");
    ExpectUndoable(test, [&](CUndoTransaction&) { test.Event(0, 0).InsertLyric(transaction, 0); });
    EXPECT_EQ(VersesOf(test.Event(0, 0)), ",1,,3,");
    ExpectUndoable(test, [&](CUndoTransaction&) { test.Event(0, 0).ChangeLyric(transaction, 3, {}); });
    EXPECT_EQ(test.Measure(0).GetLyricCount(), 2);
}

TEST(VerticalEvent, SplitsAndMergesItsVoices)
{
    CTestScore test({"treble c5/4 d5 e5 v2 r/4 f4"});
    CUndoTransaction& transaction = test.GetTransaction();
    for (const int index : {2, 1, 0})
        test.Event(0, index).SetPositionUndoable(transaction, 8192 * (index + 1));
    for (CDurationChunk* member : test.Event(0, 1).GetMembers())
        member->Select();
    ExpectUndoable(test, [&](CUndoTransaction&) { test.Event(0, 1).SplitSelected(transaction); });
    EXPECT_EQ((Ints{test.Event(0, 1).GetPosition(), test.Event(0, 2).GetPosition()}), (Ints{13653, 16383}));

    test.Event(0, 1).ChangeLyricText(transaction, 0, "s'", ' ');
    test.Event(0, 2).ChangeLyricText(transaction, 0, "en", '-');
    ExpectUndoable(test, [&](CUndoTransaction&) { test.Event(0, 2).MergeInto(transaction, test.Event(0, 1)); });
    EXPECT_EQ(test.Measure(0).GetVerticalEvents().size(), 3u);
    EXPECT_EQ(test.Event(0, 1).CountVoices(), 2);
    EXPECT_EQ(test.Event(0, 1).GetLyric(0), CLyricSyllable("s'en", '-', 0));
}

TEST(VerticalEvent, StopsShortOfItsNeighbours)
{
    CTestScore test({"treble c4/4 d4 e4"});
    const int gap = test.Measure(0).GetEndPaddingFraction() * 5 / 4;
    int allowed = 0;
    EXPECT_FALSE(test.Event(0, 1).CanMoveTo(kMeasureSpan, &allowed));
    EXPECT_EQ(allowed, test.Event(0, 2).GetPosition() - gap);
    EXPECT_TRUE(test.Event(0, 1).CanMoveTo(allowed, nullptr));
    EXPECT_FALSE(test.Event(0, 0).CanMoveTo(-5, &allowed));
    EXPECT_EQ(allowed, 1);
}

TEST(VerticalEvent, AMoveIntoATakenVoiceLosesNothing)
{
    CTestScore test({"treble c4/4 d4"});
    const TBytes before = test.Saved();
    EXPECT_FALSE(test.GetTransaction().Do<COpDurationChunkChangeVe>(StemAt(test, 0, 0), test.Event(0, 1), 0));
    EXPECT_EQ(CRestChunk::Create(test.GetTransaction(), test.Event(0, 1), 0, NoteValue::Half), nullptr);
    EXPECT_TRUE(test.Saved() == before);
}

TEST(Arpeggio, AChainMovesChangesAndGoesAsOne)
{
    CTestScore test({"treble c4+e4/1", "treble g4+c5/1", "bass c3+g3/1"});
    CUndoTransaction& transaction = test.GetTransaction();
    const auto arpeggio = [&](int staff) { return test.Event(0, 0, staff).GetArpeggio(); };
    for (int staff = 0; staff < 3; ++staff)
        CArpeggioChunk::Insert(transaction, test.Event(0, 0, staff), ArpeggioDirection::Down);
    EXPECT_TRUE(arpeggio(0)->Connect(transaction, *arpeggio(1)));
    EXPECT_TRUE(arpeggio(1)->Connect(transaction, *arpeggio(2)));
    EXPECT_FALSE(arpeggio(2)->Connect(transaction, *arpeggio(0)));

    ExpectUndoable(test, [&](CUndoTransaction&) { arpeggio(1)->ChangeStyle(transaction, 64); });
    EXPECT_EQ(arpeggio(2)->GetSpread(), 64);
    ExpectUndoable(test, [&](CUndoTransaction&) { test.Event(0, 0, 2).SetPositionUndoable(transaction, 9000); });
    EXPECT_EQ(test.Event(0, 0, 0).GetPosition(), 9000);
    ExpectUndoable(test, [&](CUndoTransaction&) { arpeggio(1)->Hide(transaction, true); });
    ExpectUndoable(test, [&](CUndoTransaction&) { arpeggio(1)->Delete(transaction); });
    EXPECT_TRUE(test.All<CArpeggioChunk>().empty());
}

} // namespace
} // namespace notavio
