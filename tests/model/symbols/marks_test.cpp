#include "model/libraries/guch_library.h"
#include "model/operations/mark_operations.h"
#include "model/operations/sign_operations.h"
#include "model/score/enf_write_stream.h"
#include "model/score/paste_context.h"
#include "model/symbols/pedal_chunk.h"
#include "tests/model/signs_fixture.h"

namespace notavio {
namespace {

class Marks : public CSignsFixture {
protected:
    // One of every kind, none as it would be by default.
    void AddEverySymbol()
    {
        CMeasure& measure = Measure(0);
        CGuchLibrary library;
        library.LoadDefault();
        CClefChunk::Create(Edit(), measure, 500, ClefKind::Tenor);
        CKeySignatureChunk::Create(Edit(), measure, TKeySignature::FromFifths(-3));
        CTimeSignatureChunk::Create(Edit(), Bar(0), {3, 2, false});
        CJumpChunk::Create(Edit(), Barline(1), JumpKind::ToCoda)->ChangePosition(Edit(), {-700, FineOfStep(11)});

        CDynaSymbolChunk& dynamics = *CDynaSymbolChunk::Create(Edit(), measure, DynamicsKind::MF, 1000);
        dynamics.ChangeVolume(Edit(), 77);
        dynamics.ChangeUncommonName(Edit(), "più f");
        CTempoSymbolChunk::Create(Edit(), measure, TempoWord::Presto, 2000)->ChangeTempo(Edit(), 171);
        CSimpleMeasureChunk::Create(Edit(), measure, tag::kBreath, 0, 3000)->ChangePitch(Edit(), FineOfStep(9));
        CSimpleMeasureChunk::Create(Edit(), measure, tag::kRehearsal, 7, 4000);
        CExpressionChunk::Create(Edit(), measure, 5000, "dolce");
        CPedalChunk::Create(Edit(), measure, PedalKind::Press, 6000);
        CTempoMarkChunk::Create(Edit(), measure, 7000, {{NoteValue::Half, 1, 44}, false});
        CTextChunk::Create(Edit(), measure, 8000, CStyledText("two\nlines", 2));
        CGuitarChordChunk::Create(Edit(), measure, 9000, {library.GetChords().back(), ChordDisplay::NameOnly});

        CChanPressureChunk::Create(Edit(), measure, 100001, 1, 90);
        CKeyPressureChunk::Create(Edit(), measure, 110001, 2, 60, 91);
        CControlEvChunk::Create(Edit(), measure, 120001, 3, 7, 12000);
        CProgramChangeChunk::Create(Edit(), measure, 130001, 0, 41);
        CPitchBendChunk::Create(Edit(), measure, 140001, 0, -4000);
        CMetaEvChunk::CreateText(Edit(), measure, 150001, 6, "Verse");
        CSysExEvChunk::Create(Edit(), measure, 160001, 0xF0, {0x7E, 0x00, 0xF7});
    }

    std::vector<CChunk*> ListSymbols()
    {
        std::vector<CChunk*> symbols = Measure(0).ListChunks<CChunk>();
        symbols.insert(symbols.end(),
                       {Measure(0).GetOwnKeySignature(), Bar(0).GetOwnTimeSignature(), Barline(1).GetJumps().at(0)});
        return symbols;
    }

    // The record without the link to the measure.
    static TBytes GetFields(const CMeasureChunk& symbol)
    {
        CENFWriteStream stream;
        symbol.WriteBody(stream);
        return {stream.GetBytes().begin() + sizeof(ObjectId), stream.GetBytes().end()};
    }
};

TEST_F(Marks, EverySymbolReopensAsItWasAndComesBackAfterDeletion)
{
    AddPart(2);
    AddEverySymbol();
    const auto canHide = [](const CChunk* symbol) { return symbol->GetToolId() != Tool::None; };
    for (CChunk* symbol : ListSymbols())
        symbol->Hide(Edit(), canHide(symbol));
    Reopen();

    ASSERT_EQ(ListSymbols().size(), 20u);
    EXPECT_EQ(Measure(0).FindChunk(tag::kMetaEvent)->GetVoice(), kNoVoice);
    EXPECT_EQ(Measure(0).FindChunk(tag::kDynamics)->GetText(), "più f");
    for (std::size_t i = 0; i < ListSymbols().size(); ++i) {
        CChunk& symbol = *ListSymbols()[i];
        SCOPED_TRACE(TagText(symbol.GetTag()));
        EXPECT_EQ(symbol.IsHidden(), canHide(&symbol));
        ExpectUndoable([&] { symbol.Delete(Edit()); });
        m_document.Undo();
    }
}

TEST_F(Marks, TheScoresLibrariesReopenAsTheyWere)
{
    TDrumTrack drums{{}, AddPart(1).GetId()};
    drums.plan.AddEntry("Waltz", 2, 5);
    drums.plan.AddOpenEnded("A style of somebody else", 9);
    CInstrumentTemplates instruments;
    instruments.AddTemplate({"Cajón", "Caj", 36, -2, 0x102030, true});
    m_document.GetScore().SetDrumTrack(drums);
    m_document.GetScore().SetInstrumentTemplates(instruments);
    Reopen();
    EXPECT_EQ(m_document.GetScore().GetDrumTrack().plan, drums.plan);
    EXPECT_EQ(m_document.GetScore().GetInstrumentTemplates(), instruments);
}

TEST_F(Marks, PastingKeepsEveryField)
{
    AddPart(2);
    AddEverySymbol();
    CMetaEvChunk::CreateText(Edit(), Measure(0), 170000, 3, "A track name stays behind");
    CPasteAssociationsMap associations;
    TPasteOptions options{.wholeContent = true, .styleMap = {}, .templateMap = {}};
    const TPasteContext context{Edit(), associations, &options};
    for (const CMeasureChunk* symbol : Measure(0).ListChunks()) {
        const CMeasureChunk* copy = symbol->PasteTo(Measure(1), context, 0);
        if (symbol->GetTag() == tag::kMetaEvent && symbol->GetSubType() == 3)
            EXPECT_EQ(copy, nullptr);
        else
            EXPECT_EQ(GetFields(*copy), GetFields(*symbol)) << TagText(symbol->GetTag());
    }

    options = {.styleMap = {{2, 4}}, .templateMap = {}};
    EXPECT_EQ(Measure(0).FindChunk(tag::kClef)->PasteTo(Measure(1), context, 0), nullptr);
    const auto* text = static_cast<CTextChunk*>(Measure(0).FindChunk(tag::kText)->PasteTo(Measure(1), context, 0));
    EXPECT_EQ(text->GetStyledText(), CStyledText("two\nlines", 4));
    const CMeasureChunk* bend = Measure(0).FindChunk(tag::kPitchBend)->PasteTo(Measure(0), context, kMeasureSpan / 2);
    EXPECT_EQ(bend->GetMeasure(), &Measure(1));
    EXPECT_NEAR(bend->GetTimePosition(), 140001 - Measure(0).GetLength() / 2, 10);
}

TEST_F(Marks, TempiAreExchangedInQuarterNotes)
{
    AddPart(2);
    CTempoMarkChunk& mark = *CTempoMarkChunk::Create(Edit(), Measure(0), 0, {{NoteValue::Quarter, 1, 80}});
    EXPECT_EQ(mark.GetTempo(), 120);
    mark.SetTempo(Edit(), 100);
    EXPECT_EQ(mark.GetTempoMark().tempo.beatsPerMinute, 66);

    m_document.GetScore().SetDefaultTempo({NoteValue::Half, 0, 50});
    EXPECT_EQ(CTempoSymbolChunk::Create(Edit(), Measure(0), TempoWord::ATempo, 0)->GetTempo(), 100);
    EXPECT_EQ(CTempoSymbolChunk::Create(Edit(), Measure(0), TempoWord::Adagio, 0)->GetTempo(), 90);

    ExpectUndoable([&] { mark.SyncToMidi(Edit(), Bar(1), kQuarterTicks); });
    EXPECT_EQ(Measure(1).FindChunk(tag::kTempoMark)->GetTimePosition(), kQuarterTicks);
}

TEST_F(Marks, APedalActsOnItsBraceOnly)
{
    using namespace bracketing;
    AddPart(1, 4);
    for (int staff = 0; staff < 4; ++staff)
        Grid().GetStaff(staff)->SetBracketing((kMember | (staff % 2 == 0 ? kFirst : kLast)) << kBraceShift);
    CPedalChunk& pedal = *CPedalChunk::Create(Edit(), Measure(0, 1), PedalKind::Press, 0);
    EXPECT_THAT(CPedalChunk::FindVisitingPedals(Measure(0, 0)), testing::ElementsAre(&pedal));
    EXPECT_THAT(CPedalChunk::FindVisitingPedals(Measure(0, 2)), testing::IsEmpty());

    ASSERT_EQ(pedal.GetEventCount(), 8);
    EXPECT_EQ(std::tuple(pedal.GetEventStep(6), pedal.GetValue(6)), std::tuple(3, 0));
    EXPECT_EQ(std::tuple(pedal.GetEventStep(7), pedal.GetValue(7)), std::tuple(3, 127));
}

TEST_F(Marks, ARenamedChordGetsTheLibrarysFingeringOrNone)
{
    AddPart(1);
    CGuchLibrary library;
    library.LoadDefault();
    TGuitarChord chord{library.GetChords().front()};
    chord.definition.SetChord(TChordNote::FromByte(0x44), {}, "m", "7", "");
    CGuitarChordChunk& symbol = *CGuitarChordChunk::Create(Edit(), Measure(0), 0, chord);
    EXPECT_TRUE(symbol.MatchLibraryChord(Edit(), library));
    EXPECT_EQ(symbol.GetDefinition().GetLowestFret(), 2);

    chord.definition.bass = {TChordNote::D};
    symbol.ChangeChord(Edit(), chord);
    EXPECT_FALSE(symbol.MatchLibraryChord(Edit(), library));
    EXPECT_EQ(symbol.GetDefinition().strings, CGuitarChordDef().strings);
    EXPECT_EQ(symbol.FormatName(), "F#min7/D");
}

TEST(StyledText, IsEditedByWholeCharacters)
{
    CStyledText text("für");
    text.InsertChar(2, 0, U'x'); // inside the umlaut
    text.SplitLine(3, 0);
    text.InsertChar(1, 1, U'♭');
    EXPECT_EQ(text.GetText(), "fü\nr♭");
    text.DeleteChar(1, 0);
    text.JoinLines(0);
    text.JoinLines(0);
    EXPECT_EQ(text.GetText(), "fr♭");
    EXPECT_FALSE(text.IsBlank());
    EXPECT_TRUE(CStyledText("  \n").IsBlank());
}

} // namespace
} // namespace notavio
