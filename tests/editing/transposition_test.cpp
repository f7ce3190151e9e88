#include "editing/transpose_settings.h"
#include "editing/transposition.h"

#include "base/settings/properties.h"
#include "base/settings/setting_table.h"
#include "base/settings/settings.h"
#include "model/symbols/guitar_chord_chunk.h"
#include "model/symbols/spanners/slur_chunk.h"
#include "model/symbols/spanners/tie_chunk.h"
#include "tests/support/test_score.h"

#include <gtest/gtest.h>

namespace notavio {
namespace {

using Ints = std::vector<int>;

Ints KeysIn(const CMeasure& measure)
{
    Ints keys;
    for (const CVerticalEventChunk* event : measure.GetVerticalEvents())
        for (const CNoteBaseChunk* note : event->GetNotes())
            keys.push_back(note->GetKey());
    return keys;
}

std::vector<Accidental> SignsIn(const CMeasure& measure)
{
    std::vector<Accidental> signs;
    for (const CVerticalEventChunk* event : measure.GetVerticalEvents())
        for (const CStemChunk* stem : event->GetStems())
            for (const auto& note : stem->GetHeads())
                signs.push_back(note->GetAccidental().sign);
    return signs;
}

int FifthsOf(const CMeasure& measure)
{
    const CKeySignatureChunk* key = measure.GetKeySignature();
    return key ? key->GetFifths() : 0;
}

TTransposeRequest KeyChange(int shift, TransposeDirection direction = TransposeDirection::Up)
{
    return {.type = TransposeType::Key, .keyShift = shift, .direction = direction, .adjustStems = false};
}

TTransposeRequest HalfSteps(int count, SpellingStrategy strategy = SpellingStrategy::KeepLineSpace)
{
    return {.type = TransposeType::HalfSteps, .halfSteps = count, .strategy = strategy, .adjustStems = false};
}

bool Transpose(CTestScore& test, const TTransposeRequest& request, std::vector<CMeasure*> measures)
{
    CTransposition transposition(request);
    bool done = false;
    {
        const CUndoGroup group(test.GetTransaction(), "Transpose");
        done = transposition.Run(test.GetTransaction(), measures);
    }
    test.FlushChanges();
    return done;
}

TEST(TransposeState, ClefOffsetsAgreeWithTheClefs)
{
    for (int kind = 1; kind <= 9; ++kind) {
        const auto clef = static_cast<ClefKind>(kind);
        EXPECT_EQ(CClefChunk::GetPitchStep(clef, kBottomLine) - 37, ClefOffset(clef)) << kind;
    }
}

TEST(TransposeState, IntervalsBetweenKeys)
{
    struct TCase {
        int from, to;
        TransposeDirection direction;
        int steps, semitones;
    };
    using enum TransposeDirection;
    const TCase cases[] = {
        {0, 2, Up, 1, 2},       {0, 2, Down, -6, -10},   {0, 7, Up, 7, 13}, {0, 7, Closest, 0, 1},
        {0, -1, Closest, 3, 5}, {0, 1, Closest, -3, -5}, {2, 0, Up, 6, 10}, {0, 0, Up, 7, 12},
        {0, 0, Closest, 0, 0},  {3, 3, Down, -7, -12},
    };
    for (const TCase& test : cases) {
        TransposeState source, target;
        source.type = target.type = TransposeType::Key;
        source.oldKey = target.oldKey = test.from;
        source.newKey = target.newKey = test.to;
        target.ComputeInterval(source, test.direction, test.to - test.from);
        EXPECT_EQ(target.steps, test.steps) << test.from << " to " << test.to;
        EXPECT_EQ(target.semitones, test.semitones) << test.from << " to " << test.to;
    }
}

TEST(TransposeState, HalfStepsAndKeys)
{
    const std::pair<int, int> halfSteps[] = {{0, 0}, {1, 0}, {2, 1}, {6, 3}, {7, 4}, {11, 6}, {12, 7}, {-3, -2}};
    for (const auto& [count, letters] : halfSteps) {
        TransposeState source, target;
        source.type = target.type = TransposeType::HalfSteps;
        EXPECT_EQ(target.ComputeInterval(source, TransposeDirection::Up, count), count);
        EXPECT_EQ(target.steps, letters) << count;
    }
    EXPECT_EQ(NormalizeKey(9), -3);
    EXPECT_EQ(NormalizeKey(7), 7);
    EXPECT_EQ(NormalizeKey(-9), -9);
    EXPECT_EQ(WrapKey(-9), 3);
    EXPECT_EQ(WrapKey(8), -4);
}

TEST(TransposeState, EveryIndexHasTheKeysAlterations)
{
    TransposeState state;
    state.FillAlterations(3);
    for (int index = 0; index < kDiatonicIndexCount; ++index) {
        const int letter = index % 7;
        EXPECT_EQ(state.alterations[index], letter == 0 || letter == 3 || letter == 4 ? 1 : 0) << index;
    }
}

TEST(TransposeState, SpellingStrategiesInAFlatKey)
{
    // C4 by a half step up in F major: linked to the key it is D flat, on its own line C sharp.
    for (const auto& [strategy, step, sign] : {std::tuple{SpellingStrategy::LinkAccidentalsToKey, -1, Accidental::Flat},
                                               std::tuple{SpellingStrategy::KeepLineSpace, -2, Accidental::Sharp}}) {
        TransposeState source, target;
        source.type = target.type = TransposeType::HalfSteps;
        source.oldKey = source.newKey = target.oldKey = target.newKey = -1;
        source.FillAlterations(-1);
        target.FillAlterations(-1);
        target.ComputeInterval(source, TransposeDirection::Up, 1);
        TMappedPitch mapped;
        ASSERT_TRUE(target.MapPitch(-2, 0, source, strategy, mapped));
        EXPECT_EQ(mapped.step, step);
        EXPECT_EQ(mapped.accidental, sign);
    }
}

TEST(Transposition, CMajorToDMajorWritesNoAccidentals)
{
    CTestScore test({"treble c4 e4 g4 c5"});
    const TBytes before = test.Saved();
    ASSERT_TRUE(Transpose(test, KeyChange(2), {&test.Measure(0)}));
    EXPECT_EQ(KeysIn(test.Measure(0)), (Ints{62, 66, 69, 74}));
    EXPECT_EQ(SignsIn(test.Measure(0)), std::vector<Accidental>(4, Accidental::None));
    EXPECT_EQ(FifthsOf(test.Measure(0)), 2);

    CTestScore reopened;
    ASSERT_TRUE(reopened.Open(test.Saved()));
    EXPECT_EQ(KeysIn(reopened.Measure(0)), (Ints{62, 66, 69, 74}));
    ASSERT_TRUE(test.Undo());
    EXPECT_TRUE(test.Saved() == before);
}

TEST(Transposition, KeyWithoutMovingRespellsOnly)
{
    CTestScore test({"treble c4 f4 g4"});
    ASSERT_TRUE(Transpose(test, KeyChange(2, TransposeDirection::Stay), {&test.Measure(0)}));
    EXPECT_EQ(KeysIn(test.Measure(0)), (Ints{60, 65, 67}));
    EXPECT_EQ(SignsIn(test.Measure(0)), (std::vector{Accidental::Natural, Accidental::Natural, Accidental::None}));
}

TEST(Transposition, AnAccidentalHoldsToTheEndOfItsMeasure)
{
    CTestScore test({"treble c4 c4 d4 | c4"});
    ASSERT_TRUE(Transpose(test, HalfSteps(1), {&test.Measure(0), &test.Measure(1)}));
    EXPECT_EQ(KeysIn(test.Measure(0)), (Ints{61, 61, 63}));
    EXPECT_EQ(SignsIn(test.Measure(0)), (std::vector{Accidental::Sharp, Accidental::None, Accidental::Sharp}));
    EXPECT_EQ(SignsIn(test.Measure(1)), (std::vector{Accidental::Sharp}));
}

TEST(Transposition, AnAccidentalInParenthesesKeepsItsAlteration)
{
    CTestScore test({"treble f#4 g4"});
    CNoteChunk& note = *test.All<CNoteChunk>().front();
    {
        const CUndoGroup group(test.GetTransaction(), "Parentheses");
        note.ChangeAccidental(test.GetTransaction(), {Accidental::Sharp, true});
    }
    test.FlushChanges();
    ASSERT_TRUE(Transpose(test, HalfSteps(2), {&test.Measure(0)}));
    EXPECT_EQ(KeysIn(test.Measure(0)), (Ints{68, 69}));
    EXPECT_TRUE(note.GetAccidental().inParentheses);
}

TEST(Transposition, ClefChangeKeepsTheSound)
{
    CTestScore test({"treble c4 e4 | g4"});
    const TTransposeRequest request{.type = TransposeType::Clef, .newClef = ClefKind::Bass, .adjustStems = false};
    ASSERT_TRUE(Transpose(test, request, {&test.Measure(0)}));
    EXPECT_EQ(KeysIn(test.Measure(0)), (Ints{60, 64}));
    EXPECT_EQ(StepOf(test.All<CNoteChunk>().front()->GetPitch()), 10); // the first ledger line above the bass staff
    EXPECT_EQ(test.Measure(0).GetStartClef()->GetKind(), ClefKind::Bass);
    // The bar after the range keeps its clef and its sound.
    EXPECT_EQ(test.Measure(1).GetStartClef()->GetKind(), ClefKind::Treble);
    EXPECT_EQ(KeysIn(test.Measure(1)), (Ints{67}));
}

TEST(Transposition, TheKeyAfterAPartialRangeIsRestored)
{
    CTestScore test({"treble key:-1 f4 bb4 | f4 bb4"});
    ASSERT_TRUE(Transpose(test, KeyChange(2), {&test.Measure(0)}));
    EXPECT_EQ(FifthsOf(test.Measure(0)), 1);
    EXPECT_EQ(KeysIn(test.Measure(0)), (Ints{67, 72}));
    EXPECT_EQ(FifthsOf(test.Measure(1)), -1);
    EXPECT_EQ(KeysIn(test.Measure(1)), (Ints{65, 70}));
}

TEST(Transposition, ATieLeavingTheRangeGoesWhenThePitchesDiffer)
{
    CTestScore test({"treble c4/1 | c4/1 | c4/1"});
    {
        const CUndoGroup group(test.GetTransaction(), "Ties");
        for (CNoteChunk* note : test.All<CNoteChunk>())
            if (note->GetMeasure()->GetBarIndex() < 2)
                note->TieToNextAuto(test.GetTransaction());
    }
    test.FlushChanges();
    ASSERT_EQ(test.All<CTieChunkData>().size(), 2u);
    ASSERT_TRUE(Transpose(test, KeyChange(2), {&test.Measure(0), &test.Measure(1)}));
    const std::vector<CTieChunkData*> ties = test.All<CTieChunkData>();
    ASSERT_EQ(ties.size(), 1u);
    EXPECT_EQ(ties.front()->GetFirstNote()->GetMeasure()->GetBarIndex(), 0);
}

TEST(Transposition, RestsMoveOnlyWhenAsked)
{
    for (const bool moveRests : {false, true}) {
        CTestScore test({"treble c4 r"});
        TTransposeRequest request = HalfSteps(7);
        request.moveRests = moveRests;
        ASSERT_TRUE(Transpose(test, request, {&test.Measure(0)}));
        const CRestChunk& rest = *test.All<CRestChunk>().front();
        EXPECT_EQ(LineOf(rest.GetBasePitch()), moveRests ? kMiddleLine + 4 : kMiddleLine);
    }
}

TEST(Transposition, DrumStavesAndOtherVoicesStayAsTheyAre)
{
    CTestScore test({"drums c4 d4", "treble c4 v2 e4"});
    TTransposeRequest request = HalfSteps(2);
    request.voice = 0;
    ASSERT_TRUE(Transpose(test, request, {&test.Measure(0, 0), &test.Measure(0, 1)}));
    EXPECT_EQ(KeysIn(test.Measure(0, 0)), KeysIn(CTestScore({"drums c4 d4"}).Measure(0)));
    EXPECT_EQ(KeysIn(test.Measure(0, 1)), (Ints{62, 64}));

    const TTransposeRequest toBass{.type = TransposeType::Clef, .newClef = ClefKind::Bass, .adjustStems = false};
    ASSERT_TRUE(Transpose(test, toBass, {&test.Measure(0, 0), &test.Measure(0, 1)}));
    EXPECT_EQ(test.Measure(0, 0).GetStartClef()->GetKind(), ClefKind::Percussion);
    EXPECT_EQ(test.Measure(0, 1).GetStartClef()->GetKind(), ClefKind::Bass);
}

TEST(Transposition, StemsTurnWithTheNotes)
{
    CTestScore test({"treble e4"});
    CStemChunk& stem = *test.All<CStemChunk>().front();
    ASSERT_GT(stem.GetStoredStemHeight(), 0);
    TTransposeRequest request = HalfSteps(12);
    request.adjustStems = true;
    ASSERT_TRUE(Transpose(test, request, {&test.Measure(0)}));
    EXPECT_LT(stem.GetStoredStemHeight(), 0);
}

TEST(Transposition, PositionsBeyondTheTablesFail)
{
    CTestScore test({"treble b8 d4"});
    const TTransposeRequest request{.type = TransposeType::Clef, .octaves = 2, .adjustStems = false};
    EXPECT_FALSE(Transpose(test, request, {&test.Measure(0)}));
    EXPECT_EQ(KeysIn(test.Measure(0)), (Ints{119, 86}));
}

TEST(Transposition, ChordSymbolsAndSlurEndsMoveWithTheNotes)
{
    CTestScore test({"treble c4 e4 g4 f4"});
    CUndoTransaction& transaction = test.GetTransaction();
    CGuitarChordChunk* chord = nullptr;
    CSlurChunkData* slur = nullptr;
    {
        const CUndoGroup group(transaction, "Symbols");
        TGuitarChord c;
        c.definition.SetChord({TChordNote::C}, {TChordNote::G}, "maj", "7", "");
        chord = CGuitarChordChunk::Create(transaction, test.Measure(0), 1000, c);
        const auto events = test.Measure(0).GetVerticalEvents();
        slur = CSlurChunkData::Create(transaction, test.Measure(0), events[0]->GetPosition(), test.Measure(0),
                                      events[2]->GetPosition());
    }
    test.FlushChanges();
    const int chordY = chord->GetY();
    const int slurStart = slur->GetEndY(SpannerEnd::Start);
    // To B flat major, down: the F that follows the slur's end must keep its own spelling.
    ASSERT_TRUE(Transpose(test, KeyChange(-2, TransposeDirection::Down), {&test.Measure(0)}));
    EXPECT_EQ(chord->GetDefinition().root, (TChordNote{TChordNote::B, false, true}));
    EXPECT_EQ(chord->GetDefinition().bass, (TChordNote{TChordNote::F}));
    EXPECT_EQ(chord->GetY(), chordY - ToFine(1));
    EXPECT_EQ(slur->GetEndY(SpannerEnd::Start), slurStart - ToFine(1));
    EXPECT_EQ(KeysIn(test.Measure(0)), (Ints{58, 62, 65, 63}));
    EXPECT_EQ(SignsIn(test.Measure(0)).back(), Accidental::None);
}

TEST(TransposeSettings, StoredChoicesComeBack)
{
    CProperties settings(SettingOwner::Application);
    TransposeSettings first;
    first.Load(settings);
    EXPECT_EQ(first.type, TransposeType::Key);
    EXPECT_EQ(first.direction, TransposeDirection::Closest);
    EXPECT_TRUE(first.adjustStems);
    EXPECT_TRUE(first.transposeChordSymbols);
    EXPECT_EQ(first.strategy, SpellingStrategy::LinkAccidentalsToKey);

    TransposeSettings chosen{.type = TransposeType::HalfSteps,
                             .direction = TransposeDirection::Down,
                             .halfSteps = -5,
                             .octaves = 2,
                             .adjustStems = false,
                             .transposeChordSymbols = false,
                             .askForChordSymbol = true,
                             .moveRests = true,
                             .strategy = SpellingStrategy::KeepLineSpace};
    chosen.Save(settings);
    EXPECT_EQ(settings.Get(setting::kTransposeOptions), 8 + 16);
    TransposeSettings loaded;
    loaded.Load(settings);
    EXPECT_EQ(loaded.type, chosen.type);
    EXPECT_EQ(loaded.direction, chosen.direction);
    EXPECT_EQ(loaded.halfSteps, -5);
    EXPECT_EQ(loaded.octaves, 2);
    EXPECT_TRUE(loaded.moveRests && loaded.askForChordSymbol && !loaded.adjustStems);
    EXPECT_EQ(loaded.strategy, SpellingStrategy::KeepLineSpace);
}

} // namespace
} // namespace notavio
