// The operations on the values of particular spanners. Those that all spanners share are in chunk_operations.h.
#pragma once

#include "model/operations/chunk_operations.h"
#include "model/symbols/spanners/dynamics_chunk.h"
#include "model/symbols/spanners/slur_chunk.h"
#include "model/symbols/spanners/tempo_chunk.h"
#include "model/symbols/spanners/trill_chunk.h"
#include "model/symbols/spanners/tuplet_chunk.h"

namespace notavio {

using COpAccelBeginEndValues = COpSetValue<&CTempoChunkData::GetValues, &CTempoChunkData::SetValues>;
using COpDynamicsBeginEndVelocity = COpSetValue<&CDynamicsChunkData::GetVelocities, &CDynamicsChunkData::SetVelocities>;
using COpArcChangePoint =
    COpSetKeyedValue<&CArcChunkData::GetPoint, &CArcChunkData::SetPoint, Affects::Looks, Merging::Yes>;
using COpSlurExtendDurationValue = COpSetValue<&CSlurChunkData::GetExtendDuration, &CSlurChunkData::SetExtendDuration>;
using COpTrillChangeAccdt = COpSetValue<&CTrillChunkData::GetAccidental, &CTrillChunkData::SetAccidental>;
using COpTrillChangeValue = COpSetValue<&CTrillChunkData::GetValue, &CTrillChunkData::SetValue>;
using COpTupletParam =
    COpSetKeyedValue<&CTupletChunkData::GetHeight, &CTupletChunkData::SetHeight, Affects::Looks, Merging::Yes>;
using COpTupletSetData = COpSetValue<&CTupletChunkData::GetLabel, &CTupletChunkData::SetLabel>;

} // namespace notavio
