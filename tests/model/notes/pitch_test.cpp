#include "tests/model/notes/note_test_support.h"

#include "model/score/paste_context.h"
#include "model/symbols/dyna_symbol_chunk.h"
#include "model/symbols/notes/string_assignment.h"
#include "model/symbols/notes/tabulature_chunks.h"

namespace notavio {
namespace {

TEST(PitchSpelling, EveryKeyIsSpelledAsItSounds)
{
    for (int fifths = -7; fifths <= 7; ++fifths) {
        for (int key = 0; key < 128; ++key) {
            EXPECT_EQ(SpellMidiKey(key, fifths).GetKey(), key);
            EXPECT_LE(std::abs(SpellMidiKey(key, fifths).alteration), 2);
        }
    }
    EXPECT_EQ(SpellMidiKey(61, 0), (TWrittenPitch{36, -1}));
    EXPECT_EQ(SpellMidiKey(61, -1), (TWrittenPitch{35, 1}));
    EXPECT_EQ(SpellMidiKey(60, 7), (TWrittenPitch{34, 1}));
}

TEST(NotePitch, AnAccidentalHoldsForItsOctaveToTheEndOfTheMeasure)
{
    CTestScore test({"treble key:1 4/4 c4/4 c4 c5 f4 | c4 bass c4"});
    EXPECT_EQ(KeysOf(test.Measure(0)), (Ints{60, 60, 72, 65}));
    NoteAt(test, 0, 0).ChangeAccidental(test.GetTransaction(), {Accidental::Sharp, true});
    NoteAt(test, 0, 3).ChangeAccidental(test.GetTransaction(), {});
    EXPECT_EQ(KeysOf(test.Measure(0)), (Ints{61, 61, 72, 66}));
    EXPECT_EQ(KeysOf(test.Measure(1)), (Ints{60, 60}));
    EXPECT_EQ(StepOf(NoteAt(test, 1, 1).GetPitch()), 10);
}

TEST(NotePitch, SettingAKeyWritesOnlyTheAccidentalThatIsNeeded)
{
    CTestScore test({"treble key:1 f#4/4 g4"});
    const std::pair<int, Accidental> cases[] = {
        {66, Accidental::None}, {65, Accidental::Natural}, {70, Accidental::Flat}};
    for (const auto& [key, sign] : cases) {
        ExpectUndoable(test, [&, key = key](CUndoTransaction& edit) { NoteAt(test, 0, 1).SetKey(edit, key); });
        EXPECT_EQ(NoteAt(test, 0, 1).GetKey(), key);
        EXPECT_EQ(NoteAt(test, 0, 1).GetAccidental().sign, sign) << key;
    }
}

TEST(NotePitch, ANoteOnAnotherStaffFollowsThatStaff)
{
    CTestScore test({"treble 4/4 c5/4 c5 c5 c5", "bass f#3/2 g3"});
    CUndoTransaction& transaction = test.GetTransaction();
    NoteAt(test, 0, 1).SetPitch(transaction, PositionOfStep(6, StaffSelector::Below));
    EXPECT_EQ(NoteAt(test, 0, 1).GetKey(), 54);

    NoteAt(test, 0, 1).SetPitch(transaction, PositionOfStep(7, StaffSelector::Below));
    NoteAt(test, 0, 1).ChangeAccidental(transaction, {Accidental::Flat});
    EXPECT_EQ(KeysOf(test.Measure(0, 1)), (Ints{54, 54}));
}

TEST(NoteVelocity, UndoUnderADynamicsMarkIsExact)
{
    CTestScore test({"treble c4/4"});
    CDynaSymbolChunk::Create(test.GetTransaction(), test.Measure(0), DynamicsKind::P, 0)
        ->ChangeVolume(test.GetTransaction(), 50);
    EXPECT_EQ(NoteAt(test, 0, 0).GetEffectiveVelocity(), 42);
    ExpectUndoable(test, [&](CUndoTransaction& edit) { NoteAt(test, 0, 0).SetEffectiveVelocity(edit, 60); });
    EXPECT_EQ(NoteAt(test, 0, 0).GetVelocity(), 120);
}

TEST(NotePaste, KeepsTheSoundUnderAnotherClefAndKey)
{
    CTestScore test({"treble key:1 f#4/8 bb4 bb4/4", "bass key:-1"});
    BeamOver(test.GetTransaction(), {&StemAt(test, 0, 0), &StemAt(test, 0, 1)});
    ExpectUndoable(test, [&](CUndoTransaction& transaction) {
        const CUndoGroup group(transaction, "Paste");
        CPasteAssociationsMap associations;
        const TPasteOptions options;
        const TPasteContext context{transaction, associations, &options};
        for (const CVerticalEventChunk* event : test.Measure(0).GetVerticalEvents())
            event->PasteTo(test.Measure(0, 1), context, 0);
        StemAt(test, 0, 0).GetBeam()->CopyTo(test.Staff(1), context, 0);
    });
    EXPECT_EQ(KeysOf(test.Measure(0, 1)), (Ints{66, 70, 70}));
    EXPECT_EQ(NoteAt(test, 0, 1, 1).GetAccidental().sign, Accidental::Flat);
    EXPECT_EQ(NoteAt(test, 0, 2, 1).GetAccidental().sign, Accidental::None);
    EXPECT_EQ(StemAt(test, 0, 1, 1).GetStemHeight(), StemAt(test, 0, 1).GetStemHeight());
}

TEST(StringAssignment, FindsTheUsualShapes)
{
    const Ints guitar{52, 57, 62, 67, 71, 76};
    const auto shapeOf = [&](const Ints& keys, int handFret) {
        Ints frets(6, -1);
        for (const TFingering& fingering : AssignStrings(keys, guitar, handFret))
            if (fingering.string >= 0)
                frets[fingering.string] = fingering.fret;
        return frets;
    };
    EXPECT_EQ(shapeOf({60, 64, 67, 72, 76}, 0), (Ints{-1, 3, 2, 0, 1, 0}));
    EXPECT_EQ(shapeOf({53, 60, 65, 69, 72, 77}, 0), (Ints{1, 3, 3, 2, 1, 1}));
    EXPECT_EQ(shapeOf({69}, 7), (Ints{-1, -1, 7, -1, -1, -1}));
    EXPECT_EQ(shapeOf({40, 52}, 0), (Ints{0, -1, -1, -1, -1, -1}));
}

class TablatureTest : public testing::Test {
protected:
    void ConvertStaff(CUndoTransaction& transaction, bool toTablature)
    {
        const CUndoGroup group(transaction, "Convert");
        CClefChunk& clef = *test.Measure(0).FindStartClef();
        test.Measure(0).ChangeLineCount(transaction, 6);
        clef.ChangeKind(transaction, ClefKind::Treble);
        for (CVerticalEventChunk* event : test.Measure(0).GetVerticalEvents())
            event->ConvertTablature(transaction, toTablature);
        clef.ChangeKind(transaction, toTablature ? ClefKind::Tablature : ClefKind::Treble);
    }

    CTabulatureNoteChunk& Fret(int event)
    {
        return static_cast<CTabulatureNoteChunk&>(*test.Event(0, event).GetNotes()[0]);
    }

    CTestScore test{{"treble c4+e4+g4/8 f#4 e3/4"}};
};

TEST_F(TablatureTest, ConvertsBothWaysKeepingKeysAndBeams)
{
    BeamOver(test.GetTransaction(), {&StemAt(test, 0, 0), &StemAt(test, 0, 1)});
    const Ints keys = KeysOf(test.Measure(0));
    for (const bool toTablature : {true, false}) {
        ExpectUndoable(test, [&](CUndoTransaction& transaction) { ConvertStaff(transaction, toTablature); });
        EXPECT_EQ(KeysOf(test.Measure(0)), keys);
        EXPECT_EQ(test.Event(0, 0).HasTablatureStem(), toTablature);
        EXPECT_TRUE(test.Event(0, 1).GetMember(0)->IsBeamed());
    }
}

TEST_F(TablatureTest, ChoosesStringsAndTakesTypedFrets)
{
    CUndoTransaction& transaction = test.GetTransaction();
    ConvertStaff(transaction, true);
    CTabulatureNoteChunk& note = Fret(2);
    note.SetKey(transaction, 40);
    EXPECT_EQ(note.GetKey(), 52);
    note.SetKey(transaction, 77);
    EXPECT_EQ((Ints{note.GetString(), note.GetFret()}), (Ints{1, 20}));

    Ints frets;
    note.SetEntryState(FretEntry::Fresh);
    for (const int digit : {1, 2, 3}) {
        note.TypeFretDigit(transaction, digit);
        note.SetEntryState(FretEntry::Continued);
        frets.push_back(note.GetFret());
    }
    EXPECT_EQ(frets, (Ints{1, 12, 23}));
    ExpectUndoable(test, [&](CUndoTransaction&) { test.Event(0, 0).Delete(transaction); });
}

} // namespace
} // namespace notavio
