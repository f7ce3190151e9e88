// The operations on vertical events and on what they hold: stems, rests, notes, arpeggios, syllables and beams.
#pragma once

#include "model/operations/chunk_operations.h"
#include "model/symbols/notes/arpeggio_chunk.h"
#include "model/symbols/notes/beam_chunk.h"
#include "model/symbols/notes/rest_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"

namespace notavio {

using COpStemIns = COpInsert<CDurationChunk>;
using COpStemDel = COpDelete<CDurationChunk>;
using COpStemParamChg = COpSetKeyedValue<&CDurationChunk::GetAttribute, &CDurationChunk::SetAttribute>;
using COpDurationChunkVoice = COpSetValue<&CDurationChunk::GetVoice, &CDurationChunk::MoveToVoice>;
using COpDurationChunkPermanentVoice =
    COpSetValue<&CDurationChunk::GetPermanentVoice, &CDurationChunk::SetPermanentVoice, Affects::Looks>;
using COpHideDurationChunk = COpHideChunk;
using COpRestBasePitch =
    COpSetValue<&CRestChunk::GetBasePitch, &CRestChunk::SetBasePitch, Affects::SoundAndLooks, Merging::Yes>;
// The direction of a stem helps to tell voices apart, and so can change the timing.
using COpStemHeight =
    COpSetValue<&CStemChunk::GetStoredStemHeight, &CStemChunk::SetStemHeight, Affects::SoundAndLooks, Merging::Yes>;
using COpStemArticulationChg = COpSetValue<&CStemChunk::GetArticulations, &CStemChunk::SetArticulations>;
using COpBeamPitchEx =
    COpSetValue<&CBeamChunkData::GetEnds, &CBeamChunkData::SetEnds, Affects::SoundAndLooks, Merging::Yes>;

using COpNoteIns = COpInsert<CNoteBaseChunk>;
using COpNoteDel = COpDelete<CNoteBaseChunk>;
using COpNoteHeadChgStem = COpChangeOwner;
using COpNoteParam = COpSetKeyedValue<&CNoteBaseChunk::GetAttribute, &CNoteBaseChunk::SetAttribute,
                                      Affects::SoundAndLooks, Merging::Yes>;

using COpVeGrace = COpSetValue<&CVerticalEventChunk::IsGrace, &CVerticalEventChunk::SetGrace>;
using COpVeLyric = COpSetKeyedValue<&CVerticalEventChunk::GetLyric, &CVerticalEventChunk::SetLyric>;

using COpArpeggioIns = COpInsert<CArpeggioChunk>;
using COpArpeggioDel = COpDelete<CArpeggioChunk>;
using COpArpeggioChangePitches =
    COpSetValue<&CArpeggioChunk::GetExtent, &CArpeggioChunk::SetExtent, Affects::SoundAndLooks, Merging::Yes>;
using COpArpeggioProperty = COpSetValue<&CArpeggioChunk::GetSpread, &CArpeggioChunk::SetSpread>;

// Takes a stem or rest into a voice of another event. It fails, and nothing moves, when that voice is taken.
class COpDurationChunkChangeVe final : public CScoreAtomOperation {
public:
    COpDurationChunkChangeVe(CDurationChunk& chunk, CVerticalEventChunk& event, int voice);

    bool Apply() override;
    std::unique_ptr<COperation> CreateInverse() const override;

private:
    struct TPlace {
        ObjectId eventId;
        int voice;
    };

    TPlace m_from;
    TPlace m_to;
};

class COpVeReorderVoices final : public CScoreAtomOperation {
public:
    COpVeReorderVoices(CVerticalEventChunk& event, const TVoiceOrder& order);

    bool Apply() override;
    std::unique_ptr<COperation> CreateInverse() const override;
    bool ChangesNothing() const override { return m_order == kUnchangedVoiceOrder; }

private:
    TVoiceOrder m_order;
};

class COpArpeggioConnect final : public CScoreAtomOperation {
public:
    COpArpeggioConnect(CArpeggioChunk& upper, CArpeggioChunk& lower, bool connects);

    bool Apply() override;
    std::unique_ptr<COperation> CreateInverse() const override;

private:
    ObjectId m_lowerId;
    bool m_connects;
};

} // namespace notavio
