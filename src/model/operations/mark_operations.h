// The operations on the marks of a measure: dynamics, tempo, texts, chord symbols and MIDI events.

#pragma once

#include "model/operations/chunk_operations.h"
#include "model/symbols/dyna_symbol_chunk.h"
#include "model/symbols/guitar_chord_chunk.h"
#include "model/symbols/midi_chunk.h"
#include "model/symbols/tempo_mark_chunk.h"
#include "model/symbols/tempo_symbol_chunk.h"
#include "model/symbols/text_chunk.h"

namespace notavio {

using COpSimpleMeasureChunkIns = COpInsert<CSimpleMeasureChunk>;
using COpSimpleMeasureChunkDel = COpDelete<CSimpleMeasureChunk>;
using COpDynamicsSymbolVolume = COpSetValue<&CDynaSymbolChunk::GetVolume, &CDynaSymbolChunk::SetVolume>;
using COpChangeTempo = COpSetValue<&CTempoSymbolChunk::GetTempoValue, &CTempoSymbolChunk::SetTempoValue>;
using COpTempoMarkData = COpSetValue<&CTempoMarkChunk::GetTempoMark, &CTempoMarkChunk::SetTempoMark>;
using COpTextChangeData = COpSetValue<&CTextChunk::GetStyledText, &CTextChunk::SetStyledText, Affects::Looks>;
using COpMidiChunkChg = COpSetValue<&CMidiChunk::GetEvent, &CMidiChunk::SetEvent>;

using COpGuitarChordChunkIns = COpInsert<CGuitarChordChunk>;
using COpGuitarChordChunkDel = COpDelete<CGuitarChordChunk>;
using COpGuitarChordChunkChange =
    COpSetValue<&CGuitarChordChunk::GetChord, &CGuitarChordChunk::SetChord, Affects::Looks>;

} // namespace notavio
