// The operations on clefs, key and time signatures, barlines and jumps.

#pragma once

#include "model/operations/chunk_operations.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/clef_chunk.h"
#include "model/symbols/key_signature_chunk.h"
#include "model/symbols/time_signature_chunk.h"

namespace notavio {

using COpClefIns = COpInsert<CClefChunk>;
using COpClefDel = COpDelete<CClefChunk>;
using COpClefChg = COpSetValue<&CClefChunk::GetKind, &CClefChunk::SetKind>;

using COpKeySignatureIns = COpInsert<CKeySignatureChunk>;
using COpKeySignatureDel = COpDelete<CKeySignatureChunk>;
using COpKeySignatureChg = COpSetValue<&CKeySignatureChunk::GetKey, &CKeySignatureChunk::SetKey>;
using COpHideKeySignature = COpHideChunk;

using COpTimeSignatureIns = COpInsert<CTimeSignatureChunk>;
using COpTimeSignatureDel = COpDelete<CTimeSignatureChunk>;
using COpTimeSignatureChg = COpSetValue<&CTimeSignatureChunk::GetValue, &CTimeSignatureChunk::SetTime>;
using COpHideTimeSignature = COpHideChunk;

using COpBarlineParam = COpSetKeyedValue<&CBarlineChunk::GetParam, &CBarlineChunk::ApplyParam>;
using COpBarlineAltRepeatNum = COpSetValue<&CBarlineChunk::GetEndingMask, &CBarlineChunk::SetEndingMask>;
using COpBarlineAltRepeatEnd = COpSetValue<&CBarlineChunk::EndsEnding, &CBarlineChunk::SetEndsEnding>;

using COpJumpSymbolIns = COpInsert<CJumpChunk>;
using COpJumpSymbolDel = COpDelete<CJumpChunk>;
using COpJumpSymbolPos = COpSetValue<&CJumpChunk::GetPlace, &CJumpChunk::SetPlace, Affects::Looks, Merging::Yes>;
using COpHideJumpSymbol = COpHideChunk;

} // namespace notavio
