#include "model/score/record_factory.h"

#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/clef_chunk.h"
#include "model/symbols/dyna_symbol_chunk.h"
#include "model/symbols/guitar_chord_chunk.h"
#include "model/symbols/key_signature_chunk.h"
#include "model/symbols/long_chunk.h"
#include "model/symbols/midi_chunk.h"
#include "model/symbols/notes/arpeggio_chunk.h"
#include "model/symbols/notes/beam_chunk.h"
#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/rest_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/tabulature_chunks.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/pedal_chunk.h"
#include "model/symbols/simple_measure_chunk.h"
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
#include "model/symbols/time_signature_chunk.h"

#include <unordered_map>

namespace notavio {

namespace {

using MakerTable = std::unordered_map<KindTag, ScoreObjectMaker>;

// For a class that is made from its id and these further arguments.
template <class T, auto... kArguments>
std::unique_ptr<CScoreObject> Make(ObjectId id, KindTag)
{
    return std::make_unique<T>(id, kArguments...);
}

// For a class that stands for several tags.
template <class T>
std::unique_ptr<CScoreObject> MakeWithTag(ObjectId id, KindTag kind)
{
    return std::make_unique<T>(id, kind);
}

MakerTable BuildTable()
{
    MakerTable table = {
        {tag::kPart, Make<CPart>},
        {tag::kStaff, Make<CStaff>},
        {tag::kSystem, Make<CSystem>},
        {tag::kMeasure, Make<CMeasure>},

        {tag::kVerticalEvent, Make<CVerticalEventChunk>},
        {tag::kStem, Make<CStemChunk>},
        {tag::kRest, Make<CRestChunk>},
        {tag::kNote, Make<CNoteChunk>},
        {tag::kTablatureStem, Make<CTabulatureStemChunk>},
        {tag::kTablatureNote, Make<CTabulatureNoteChunk>},
        {tag::kArpeggio, Make<CArpeggioChunk>},
        {tag::kBeam, Make<CBeamChunkData>},

        {tag::kAccelerando, Make<CAccelerandoChunkData>},
        {tag::kOctaveLine, Make<CAll8ChunkData>},
        {tag::kCrescendo, Make<CCrescendoChunkData>},
        {tag::kHairpin, Make<CHairpinChunkData>},
        {tag::kGlissando, Make<CGlissChunkData>},
        {tag::kOssia, Make<COssiaChunkData>},
        {tag::kPedalLine, Make<CLongPedalChunkData>},
        {tag::kPedalStep, Make<CLongPedalStepChunk>},
        {tag::kSlur, Make<CSlurChunkData>},
        {tag::kTie, Make<CTieChunkData>},
        {tag::kTremolo, Make<CLongTremoloChunkData>},
        {tag::kTrill, Make<CTrillChunkData>},
        {tag::kTuplet, Make<CTupletChunkData>},

        {tag::kBarline, Make<CBarlineChunk>},
        {tag::kJump, Make<CJumpChunk>},
        {tag::kClef, Make<CClefChunk>},
        {tag::kKeySignature, Make<CKeySignatureChunk>},
        {tag::kTimeSignature, Make<CTimeSignatureChunk>},
        {tag::kTempoMark, Make<CTempoMarkChunk>},
        {tag::kTempoSymbol, Make<CTempoSymbolChunk>},
        {tag::kDynamics, Make<CDynaSymbolChunk>},
        {tag::kBreath, Make<CBreathChunk>},
        {tag::kRehearsal, Make<CRehearsalChunk>},
        {tag::kPedal, Make<CPedalChunk>},
        {tag::kExpression, Make<CExpressionChunk>},
        {tag::kText, Make<CTextChunk>},
        {tag::kGuitarChord, Make<CGuitarChordChunk>},
        {tag::kControlChange, Make<CControlEvChunk>},
        {tag::kProgramChange, Make<CProgramChangeChunk>},
        {tag::kPitchBend, Make<CPitchBendChunk>},
        {tag::kChannelPressure, Make<CChanPressureChunk>},
        {tag::kKeyPressure, Make<CKeyPressureChunk>},
        {tag::kMetaEvent, Make<CMetaEvChunk>},
        {tag::kSysEx, Make<CSysExEvChunk>},
    };

    for (const KindTag spanner : {tag::kAccelerando, tag::kOctaveLine, tag::kCrescendo, tag::kHairpin, tag::kOssia,
                                  tag::kSlur, tag::kTrill, tag::kTuplet}) {
        table[SpannerTag(spanner, SpannerRole::Start)] = MakeWithTag<CLongChunkEnd>;
        table[SpannerTag(spanner, SpannerRole::End)] = MakeWithTag<CLongChunkEnd>;
    }
    return table;
}

MakerTable& GetTable()
{
    static MakerTable table = BuildTable();
    return table;
}

} // namespace

std::unique_ptr<CScoreObject> CreateScoreObject(KindTag kind, ObjectId id)
{
    const auto found = GetTable().find(kind);
    return found == GetTable().end() ? nullptr : found->second(id, kind);
}

void RegisterRecordKind(KindTag kind, ScoreObjectMaker make)
{
    GetTable()[kind] = make;
}

} // namespace notavio
