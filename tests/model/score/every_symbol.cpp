#include "tests/model/score/every_symbol.h"

#include "model/drawing/text_styles.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/dyna_symbol_chunk.h"
#include "model/symbols/guitar_chord_chunk.h"
#include "model/symbols/midi_chunk.h"
#include "model/symbols/notes/arpeggio_chunk.h"
#include "model/symbols/notes/beam_chunk.h"
#include "model/symbols/notes/tabulature_chunks.h"
#include "model/symbols/pedal_chunk.h"
#include "model/symbols/spanners/all8_chunk.h"
#include "model/symbols/spanners/dynamics_chunk.h"
#include "model/symbols/spanners/gliss_chunk.h"
#include "model/symbols/spanners/long_pedal_chunk.h"
#include "model/symbols/spanners/ossia_chunk.h"
#include "model/symbols/spanners/slur_chunk.h"
#include "model/symbols/spanners/tempo_chunk.h"
#include "model/symbols/spanners/tie_chunk.h"
#include "model/symbols/spanners/tremolo_chunk.h"
#include "model/symbols/spanners/trill_chunk.h"
#include "model/symbols/spanners/tuplet_chunk.h"
#include "model/symbols/tempo_mark_chunk.h"
#include "model/symbols/tempo_symbol_chunk.h"
#include "model/symbols/text_chunk.h"
#include "tests/model/symbols/plain_spanner.h"

namespace notavio {

namespace {

std::vector<TBytes> SplitIntoRecords(const TBytes& file)
{
    std::vector<TBytes> records;
    for (auto start = std::ranges::search(file, AsBytes("part")).begin(); start < file.end();) {
        const int length = start[4] << 8 | start[5];
        const auto end = length == kEnfLongRecord ? file.end() : start + length;
        records.emplace_back(std::exchange(start, end), end);
    }
    return records;
}

std::string KindOf(const TBytes& record)
{
    return {record.begin(), record.begin() + sizeof(KindTag)};
}

} // namespace

testing::AssertionResult SameScore(const TBytes& first, const TBytes& second)
{
    if (first == second)
        return testing::AssertionSuccess();
    const std::vector<TBytes> these = SplitIntoRecords(first);
    const std::vector<TBytes> those = SplitIntoRecords(second);
    std::map<std::string, int> surplus;
    for (const TBytes& record : these)
        ++surplus[KindOf(record)];
    for (const TBytes& record : those)
        --surplus[KindOf(record)];
    std::erase_if(surplus, [](const auto& entry) { return entry.second == 0; });
    if (!surplus.empty())
        return testing::AssertionFailure() << "more in the first: " << testing::PrintToString(surplus);

    const auto [one, other] = std::ranges::mismatch(these, those);
    if (one == these.end())
        return testing::AssertionFailure() << "the score blocks differ";
    const auto offset = std::ranges::mismatch(*one, *other).in1 - one->begin();
    return testing::AssertionFailure() << KindOf(*one) << " and " << KindOf(*other) << " differ at byte " << offset;
}

CEverySymbolScore::CEverySymbolScore()
    : CTestScore({"treble key:2 4/4 d4+f#4+a4/4 e4/8 f4 g4 a4 r/4 v2 b3/2. c#4/4 | 3/4 key:-1 bb4/4. alto c4/8 c4/4 | "
                  "f4/8 g4 a4 bb4 c5/4 | r/2.",
                  "bass key:2 d3+a3/2 r | key:-1 f3/2. | c3/4 d3 e3 | f2/2."})
{
    CPart& second = AddPart({"drums 2/4 c5/8 c5 f4/4 | r/2"});
    CUndoTransaction transaction(GetScore());
    {
        const CUndoGroup group(transaction, "");
        AddMarks(transaction, Measure(0));
        AddMidiEvents(transaction, Measure(1, 1));
        DecorateNotes(transaction);
        AddSpanners(transaction);
        AddTablature(transaction, second);
        ChangeContainers(transaction);
    }
    ChangeDocument();
    FlushChanges();
}

void CEverySymbolScore::AddMarks(CUndoTransaction& transaction, CMeasure& measure)
{
    CTempoMarkChunk::Create(transaction, measure, 100, {{NoteValue::Eighth, 1, 66}});
    CTempoSymbolChunk::Create(transaction, measure, TempoWord::Presto, 200)->SetText("Presto agitato");
    CDynaSymbolChunk::Create(transaction, measure, DynamicsKind::PP, 300);
    CPedalChunk::Create(transaction, measure, PedalKind::Press, 400);
    CExpressionChunk::Create(transaction, measure, 500, "sehr zärtlich");
    CSimpleMeasureChunk::Create(transaction, measure, tag::kBreath, 0, 600);
    CSimpleMeasureChunk::Create(transaction, measure, tag::kRehearsal, 3, 700);
    CTextChunk::Create(transaction, measure, 800, CStyledText("two\nlines", kComposerTextStyle));
    CGuitarChordChunk::Create(transaction, measure, 900);
    int step = -10;
    for (CMeasureSimplePosChunk* mark : All<CMeasureSimplePosChunk>()) {
        mark->SetY(FineOfStep(step += 3) + 17);
        mark->SetHidden(true);
    }

    CBarlineChunk& barline = *Bar(1).GetEndBarline();
    barline.SetAltRepeatNum(transaction, 0b101);
    barline.SetAltRepeatEnd(transaction, true);
    CJumpChunk::Create(transaction, barline, JumpKind::DaCapoAlFine)->Hide(transaction, true);
    Bar(0).GetStartBarline()->ChangeType(transaction, BarlineType::LeftRepeat);
    Bar(0).GetStartBarline()->SetParam(transaction, BarlineParam::RepeatCount, 3);
    Measure(1).GetKeySignature()->Hide(transaction, true);
    Bar(1).GetTimeSignature()->Hide(transaction, true);
}

void CEverySymbolScore::AddMidiEvents(CUndoTransaction& transaction, CMeasure& measure)
{
    CControlEvChunk::Create(transaction, measure, 1000, 1, 7, 90);
    CProgramChangeChunk::Create(transaction, measure, 2000, 2, 40);
    CPitchBendChunk::Create(transaction, measure, 3000, 0, 9000);
    CChanPressureChunk::Create(transaction, measure, 4000, 3, 50);
    CKeyPressureChunk::Create(transaction, measure, 5000, 0, 60, 70);
    CMetaEvChunk::CreateText(transaction, measure, 6000, 6, "marker");
    CSysExEvChunk::Create(transaction, measure, 7000, 0xF0, {0x7E, 0x00, 0x09, 0x01, 0xF7});
}

void CEverySymbolScore::DecorateNotes(CUndoTransaction& transaction)
{
    CArpeggioChunk* upper = CArpeggioChunk::Insert(transaction, Event(0, 0, 0), ArpeggioDirection::Down);
    upper->Connect(transaction, *CArpeggioChunk::Insert(transaction, Event(0, 0, 1), ArpeggioDirection::Down));
    upper->ChangeStyle(transaction, 96);
    upper->Hide(transaction, true);

    Event(0, 0).ChangeLyricText(transaction, 0, "Ky", CLyricSyllable::kHyphen);
    Event(0, 0).ChangeLyricText(transaction, 2, "Glo", CLyricSyllable::kExtender);
    CStemChunk& chord = *All<CStemChunk>().front();
    chord.ChangeArticulation(transaction, Articulation::Staccato, true);
    chord.ChangeFermata(transaction, MarkSide::Above);
    chord.FlipStem(transaction);
    CNoteChunk& note = *All<CNoteChunk>().front();
    note.SetVelocity(transaction, 33);
    note.ChangeAccidental(transaction, {Accidental::Flat, true});
    All<CRestChunk>().front()->Hide(transaction, true);

    CVerticalEventChunk& grace = *CVerticalEventChunk::Create(transaction, Measure(2, 1), 500, true);
    CNoteChunk::Create(transaction, *CStemChunk::Create(transaction, grace, 0, NoteValue::Sixteenth),
                       PositionOfStep(3));
}

void CEverySymbolScore::AddSpanners(CUndoTransaction& transaction)
{
    CBeamChunkData& beam = *CBeamChunkData::Create(transaction, Staff(0));
    for (int index = 0; index < 4; ++index)
        beam.Associate(transaction, *Event(2, index).GetMembers().front());
    beam.AutoPlace(transaction);

    CPlainSpanner& spanner = *CPlainSpanner::Create(transaction, Measure(0, 1), 900, Measure(2, 1), 20000);
    spanner.SetPlacement(FineOfStep(-9));
    spanner.SetHidden(true);
    AddLines(transaction);
    AddLinksOfNotes(transaction);
}

void CEverySymbolScore::AddLines(CUndoTransaction& transaction)
{
    CSlurChunkData& slur = *CSlurChunkData::Create(transaction, Measure(0), 100, Measure(1), 20000, 0);
    slur.SetExtendDuration({30, true});
    slur.SetPoint(ArcPoint::StartControl, {200, 300});
    CTupletChunkData& tuplet = *CTupletChunkData::Create(transaction, Measure(2), 0, Measure(2), 16000,
                                                         CTupletChunkData::MakeLabel({5, 4}), 0);
    tuplet.SetHeight(SpannerEnd::End, FineOfStep(12));
    CTrillChunkData& trill = *CTrillChunkData::Create(transaction, Measure(0, 1), 2000, Measure(1, 1), 9000, 1);
    trill.SetValue(40);
    trill.SetAccidental(Accidental::Sharp);
    trill.SetPlacement(FineOfStep(11));
    CAll8ChunkData::Create(transaction, Measure(3), 0, Measure(3), 30000, OctaveShift::Down)
        ->SetPlacement(FineOfStep(-6));

    CCrescendoChunkData& words = *CCrescendoChunkData::Create(transaction, Measure(1, 1), 0, Measure(2, 1), 8000,
                                                              DynamicsChange::Decrescendo, 1);
    words.SetVelocities({90, 40});
    words.SetCustomText("dim. poco");
    CHairpinChunkData::Create(transaction, Measure(1), 3000, Measure(1), 25000, DynamicsChange::Crescendo)
        ->SetOpening(700);
    CAccelerandoChunkData& slower =
        *CAccelerandoChunkData::Create(transaction, Measure(0), 1000, Measure(1), 5000, TempoChange::Ritenuto);
    slower.SetValues({100, 80});
    slower.SetCustomText("rit. molto");
    CLongPedalChunkData& pedal =
        *CLongPedalChunkData::Create(transaction, Measure(0, 1), 500, Measure(2, 1), 30000, PedalLineStyle::Notched);
    pedal.CreateStep(transaction, Measure(1, 1), 5000);
    pedal.SetPrimaryValue(300);
    COssiaChunkData::Create(transaction, Measure(2), 4000, Measure(3), 12000);
}

void CEverySymbolScore::AddLinksOfNotes(CUndoTransaction& transaction)
{
    const auto noteOf = [this](int bar, int index) {
        return static_cast<CNoteChunk*>(Event(bar, index, 1).GetMembers().front()->GetNotes().front());
    };
    CGlissChunkData::Create(transaction, *noteOf(2, 0), *noteOf(2, 1));
    CLongTremoloChunkData::Create(transaction, *Event(2, 1, 1).GetMembers().front(),
                                  *Event(2, 2, 1).GetMembers().front(), 3);
    CTieChunkData::Create(transaction, noteOf(2, 2), noteOf(3, 0), true);
}

void CEverySymbolScore::AddTablature(CUndoTransaction& transaction, CPart& part)
{
    CStaff& staff = *part.CreateStaff(transaction, 1, 3);
    for (const auto& measure : staff.GetMeasures())
        measure->SetLineCount(6);
    CClefChunk::Create(transaction, *staff.GetMeasure(0), 0, ClefKind::Tablature);
    CVerticalEventChunk& event = *CVerticalEventChunk::Create(transaction, *staff.GetMeasure(0), 4000);
    CTabulatureStemChunk& stem = *CTabulatureStemChunk::Create(transaction, event, 0, NoteValue::Half);
    CTabulatureNoteChunk::Create(transaction, stem, 1, 3);
    CTabulatureNoteChunk::Create(transaction, stem, 4, 12);
}

void CEverySymbolScore::ChangeContainers(CUndoTransaction& transaction)
{
    CPart& part = Grid().GetPart();
    part.ChangeName(transaction, "Klavier");
    part.ChangeParam(transaction, PartParam::ShowTitle, 1);
    part.ChangeParam(transaction, PartParam::ComposerGap, 777);
    CPartPageTemplates templates;
    templates.mode = PageLayoutMode::FacingWithHeader;
    templates.AddRecognizedPage({});
    part.SetPageTemplates(templates);
    part.GetPageImages().SetImage(1, "scan.tif", 4);

    Staff(1).ChangeNameAndAbbreviation(transaction, "Left hand", "L.H.");
    Staff(1).ChangeVoiceProgram(transaction, 2, 19);
    Staff(1).ChangeBracketing(transaction, 0x505);
    CDrumStaffMap drums;
    drums.SetRecord(2, {35, 36});
    Staff(1).ChangeDrumMap(transaction, drums);
    Grid().InsertStaff(transaction, 2, OssiaKind::Below, &Staff(1))->GetMeasure(0)->Show(transaction, false);

    Bar(1).ChangeWidth(transaction, 15000);
    Bar(1).ChangeParam(transaction, BarParam::TopOffset, -300);
    Bar(1).ChangeParam(transaction, BarParam::Playback, 0);
    Grid().InsertSystem(transaction, CSystemManager::kEnd)->InsertMultiRest(transaction, 12);
    Measure(3, 2).MakeRepeatLast(transaction, true);
    Measure(3, 2).ChangeLineCount(transaction, 2);
    Measure(2).ChangeParams(transaction, 3000, 4000, 500);
    CImageRect found;
    found.Set(1, {10, 20, 300, 400});
    Measure(2).SetRecogRect(found);
}

void CEverySymbolScore::ChangeDocument()
{
    CScore& score = GetScore();
    score.SetTitleAndComposer({"Messe", "Dvořák"});
    score.SetDefaultTempo({NoteValue::Half, 1, 52});
    score.SetParam(ScoreParam::RecognizedLayout, 1);
    score.SetCurrentPart(score.GetPart(1));
    score.EditTextStyles().AddRecognitionStyle(21, true);
    CInstrumentTemplates instruments = score.GetInstrumentTemplates();
    instruments.AddTemplate({"Kit", "K.", 38, -2, 0x123456, true});
    score.SetInstrumentTemplates(instruments);
    TDrumTrack drumTrack{{}, score.GetPart(1)->GetId()};
    drumTrack.plan.AddEntry("Waltz", 1, 5);
    score.SetDrumTrack(drumTrack);
    score.GetMixer().devices[3] = {100, 200};
    score.GetMixer().percussionPan = 12;

    GetProperties().Set(setting::kStartingNumber, 17);
    CPaletteState& palettes = GetPaletteState();
    palettes.valid = palettes.selected[3] = true;
    palettes.flyouts[17] = {true, {-5, 900}};
}

} // namespace notavio
