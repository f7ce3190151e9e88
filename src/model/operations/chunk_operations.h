#pragma once

// The operations that all symbols, all measure symbols and all spanners share.

#include "model/operations/undo_transaction.h"
#include "model/operations/value_operations.h"
#include "model/symbols/long_chunk.h"

namespace notavio {

using COpHideChunk = COpSetValue<&CChunk::IsHidden, &CChunk::SetHidden>;

using COpMeasureChunkIns = COpInsert<CMeasureChunk>;
using COpMeasureChunkDel = COpDelete<CMeasureChunk>;
using COpMeasureChunkChangeMeasure = COpChangeOwner;
using COpMeasureChunkMove =
    COpSetValue<&CMeasureChunk::GetPosition, &CMeasureChunk::Reposition, Affects::SoundAndLooks, Merging::Yes>;
using COpMeasureChunkSetUncommonName = COpSetValue<&CMeasureChunk::GetText, &CMeasureChunk::SetText, Affects::Looks>;
using COpMeasureChunkSimplePosPitch =
    COpSetValue<&CMeasureSimplePosChunk::GetY, &CMeasureSimplePosChunk::SetY, Affects::Looks, Merging::Yes>;

using COpLongChunkCreate = COpInsert<CLongChunkData>;
using COpLongChunkDel = COpDelete<CLongChunkData>;
using COpLongChunkEndCreate = COpInsert<CLongChunkEnd>;
using COpLongChunkEndDel = COpDelete<CLongChunkEnd>;
using COpLongChunkChangeStaff = COpChangeOwner;
using COpHideLongChunk = COpSetValue<&CLongChunkData::IsItselfHidden, &CLongChunkData::SetHidden, Affects::Looks>;
using COpLongChunkVoice = COpSetValue<&CLongChunkData::GetVoice, &CLongChunkData::SetVoice>;
using COpLongChunkUncommonName =
    COpSetValue<&CLongChunkData::GetCustomText, &CLongChunkData::SetCustomText, Affects::Looks>;
using COpLongChunkBasePitchEx =
    COpSetValue<&CLongChunkData::GetPlacement, &CLongChunkData::SetPlacement, Affects::Looks, Merging::Yes>;
using COpLongChunkProperty = COpSetKeyedValue<&CLongChunkData::GetNumericProperty, &CLongChunkData::SetNumericProperty,
                                              Affects::SoundAndLooks, Merging::Yes>;

class COpLongChunkMembership : public CScoreAtomOperation {
public:
    bool Apply() override;
    std::unique_ptr<COperation> CreateInverse() const override;

protected:
    COpLongChunkMembership(const CLongChunkData& data, const CScoreObject& member, bool joins);

private:
    ObjectId m_memberId;
    bool m_joins;
};

class COpLongChunkAssociate final : public COpLongChunkMembership {
public:
    COpLongChunkAssociate(CLongChunkData& data, CScoreObject& member) : COpLongChunkMembership(data, member, true) {}
    static bool ApplyDirect(CLongChunkData& data, CScoreObject& member);
};

class COpLongChunkDeassociate final : public COpLongChunkMembership {
public:
    COpLongChunkDeassociate(CLongChunkData& data, CScoreObject& member) : COpLongChunkMembership(data, member, false) {}
    static bool ApplyDirect(CLongChunkData& data, CScoreObject& member);
};

} // namespace notavio
