#include "editing/score_wide_changes.h"

#include "editing/property_values.h"
#include "model/operations/undo_transaction.h"
#include "model/score/score.h"
#include "model/score/staff.h"
#include "model/symbols/dyna_symbol_chunk.h"
#include "model/symbols/notes/arpeggio_chunk.h"
#include "model/symbols/spanners/dynamics_chunk.h"
#include "model/symbols/spanners/slur_chunk.h"
#include "model/symbols/spanners/tempo_chunk.h"
#include "model/symbols/spanners/trill_chunk.h"
#include "model/symbols/spanners/tuplet_chunk.h"
#include "model/symbols/tempo_symbol_chunk.h"

namespace notavio {

std::vector<CScoreObject*> CollectAllObjects(CScore& score)
{
    ObjectList objects;
    score.CollectObjects(objects);
    return objects;
}

void SetArpeggioStyleAll(CUndoTransaction& transaction, int style)
{
    for (CArpeggioChunk* arpeggio : CollectAll<CArpeggioChunk>(transaction.GetScore()))
        if (arpeggio->GetSpread() != style)
            arpeggio->ChangeStyle(transaction, style);
}

void SetTrillValueAll(CUndoTransaction& transaction, int value)
{
    for (CTrillChunkData* trill : CollectAll<CTrillChunkData>(transaction.GetScore()))
        if (trill->GetValue() != value)
            trill->ChangeValue(transaction, value);
}

namespace {

template <class Dynamics>
void SetVelocitiesAll(CUndoTransaction& transaction, int begin, int end, int kind)
{
    if (kind != static_cast<int>(DynamicsChange::Crescendo) && kind != static_cast<int>(DynamicsChange::Decrescendo))
        return;
    for (Dynamics* dynamics : CollectAll<Dynamics>(transaction.GetScore()))
        if (dynamics->GetKind() == kind)
            dynamics->ChangeVelocities(transaction, begin, end);
}

} // namespace

void SetHairpinVelocitiesAll(CUndoTransaction& transaction, int begin, int end, int kind)
{
    SetVelocitiesAll<CHairpinChunkData>(transaction, begin, end, kind);
}

void SetCrescendoVelocitiesAll(CUndoTransaction& transaction, int begin, int end, int kind)
{
    SetVelocitiesAll<CCrescendoChunkData>(transaction, begin, end, kind);
}

void SetSlurExtensionAll(CUndoTransaction& transaction, int percent, bool on)
{
    for (CSlurChunkData* slur : CollectAll<CSlurChunkData>(transaction.GetScore()))
        slur->ChangeExtendDuration(transaction, percent, on);
}

void SetDynamicsVolumeAll(CUndoTransaction& transaction, int kind, int volume)
{
    for (CDynaSymbolChunk* mark : CollectAll<CDynaSymbolChunk>(transaction.GetScore()))
        if (static_cast<int>(mark->GetKind()) == kind && mark->GetVolume() != volume)
            mark->ChangeVolume(transaction, volume);
}

void SetTempoSpanValuesAll(CUndoTransaction& transaction, int kind, int begin, int end)
{
    for (CAccelerandoChunkData* span : CollectAll<CAccelerandoChunkData>(transaction.GetScore()))
        if (span->GetKind() == kind)
            span->ChangeValues(transaction, begin, end);
}

void SetTempoWordTempoAll(CUndoTransaction& transaction, int word, int tempo)
{
    for (CTempoSymbolChunk* mark : CollectAll<CTempoSymbolChunk>(transaction.GetScore()))
        if (static_cast<int>(mark->GetKind()) == word && mark->GetTempoValue() != tempo)
            mark->ChangeTempo(transaction, tempo);
}

void SetTupletNumbersAll(CUndoTransaction& transaction, bool hideValue)
{
    for (CTupletChunkData* tuplet : CollectAll<CTupletChunkData>(transaction.GetScore())) {
        const TTupletRatio ratio = tuplet->GetTupletRatio();
        const TTupletLabel label = MakeTupletLabel(ratio.actual, ratio.normal, hideValue);
        if (label != tuplet->GetLabel())
            tuplet->ChangeData(transaction, label);
    }
}

void HideTupletsFrom(CUndoTransaction& transaction, CTupletChunkData& first, bool hidden)
{
    const CStaff* staff = first.GetStaff();
    bool reached = false;
    for (CTupletChunkData* tuplet : CollectAll<CTupletChunkData>(transaction.GetScore())) {
        reached = reached || tuplet == &first;
        if (reached && tuplet->GetStaff() == staff && tuplet->GetTupletRatio() == first.GetTupletRatio() &&
            tuplet->IsHidden() != hidden)
            tuplet->Hide(transaction, hidden);
    }
}

} // namespace notavio
