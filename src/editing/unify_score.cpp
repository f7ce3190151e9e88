#include "editing/unify_score.h"

#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/staff.h"
#include "model/score/system.h"
#include "model/score/system_manager.h"
#include "model/symbols/clef_chunk.h"
#include "model/symbols/key_signature_chunk.h"

namespace notavio {
namespace {

CMeasure* FirstVisibleMeasure(const CStaff& staff)
{
    for (const auto& measure : staff.GetMeasures())
        if (measure->IsVisible())
            return measure.get();
    return staff.GetMeasure(0);
}

void SetKey(CUndoTransaction& transaction, CMeasure& measure, const TKeySignature& key)
{
    const CKeySignatureChunk* own = measure.GetOwnKeySignature();
    if (!own || !(own->GetKey() == key))
        CKeySignatureChunk::Create(transaction, measure, key);
}

} // namespace

void UnifyKeysByBar(CUndoTransaction& transaction, CPart& part)
{
    const CSystemManager& grid = part.GetSystemManager();
    for (const auto& bar : grid.GetSystems()) {
        const CMeasure* top = nullptr;
        for (const auto& staff : grid.GetStaves())
            if (CMeasure* measure = staff->GetMeasure(bar->GetIndex()); measure->IsVisible() && !top)
                top = measure;
        if (!top)
            continue;
        const CKeySignatureChunk* model = top->GetOwnKeySignature();
        for (const auto& staff : grid.GetStaves()) {
            CMeasure& measure = *staff->GetMeasure(bar->GetIndex());
            if (&measure == top || measure.IsTablature() || measure.IsPercussion())
                continue;
            if (model)
                SetKey(transaction, measure, model->GetKey());
            else if (CKeySignatureChunk* own = measure.GetOwnKeySignature())
                own->Delete(transaction);
        }
    }
}

void UnifyKeysByStaff(CUndoTransaction& transaction, CPart& part)
{
    for (const auto& staff : part.GetSystemManager().GetStaves()) {
        const CKeySignatureChunk* inForce = FirstVisibleMeasure(*staff)->GetKeySignature();
        const TKeySignature key = inForce ? inForce->GetKey() : TKeySignature{};
        for (const auto& measure : staff->GetMeasures())
            if (measure.get() != staff->GetMeasure(0))
                if (CKeySignatureChunk* own = measure->GetOwnKeySignature())
                    own->Delete(transaction);
        SetKey(transaction, *staff->GetMeasure(0), key);
    }
}

void UnifyClefs(CUndoTransaction& transaction, CPart& part, bool parseChanges)
{
    CSystemManager& grid = part.GetSystemManager();
    for (const auto& staff : grid.GetStaves()) {
        const CClefChunk* inForce = FirstVisibleMeasure(*staff)->GetStartClef();
        const ClefKind kind = inForce ? inForce->GetKind() : ClefKind::Treble;
        CMeasure& first = *staff->GetMeasure(0);
        if (!parseChanges)
            for (const auto& measure : staff->GetMeasures())
                for (CClefChunk* clef : measure->ListChunks<CClefChunk>(tag::kClef))
                    if (clef != first.FindStartClef())
                        clef->Delete(transaction);
        if (CClefChunk* own = first.FindStartClef()) {
            if (own->GetKind() != kind)
                own->ChangeKind(transaction, kind);
        } else {
            CClefChunk::Create(transaction, first, 0, kind);
        }
    }
    if (parseChanges)
        grid.RemoveUselessClefs(transaction);
}

void UnifySpacing(CUndoTransaction& transaction, CPart& part, const CSystem& model)
{
    CSystemManager& grid = part.GetSystemManager();
    grid.SetBarParam(transaction, BarParam::SystemGap, model.GetParam(BarParam::SystemGap));
    for (const auto& staff : grid.GetStaves()) {
        const CMeasure& source = *staff->GetMeasure(model.GetIndex());
        for (const auto& measure : staff->GetMeasures())
            if (measure.get() != &source)
                source.CopyLayoutTo(transaction, *measure);
    }
}

CStatus UnifyScore(CUndoTransaction& transaction, CPart& part, const TUnifyRequest& request, IProgress& progress)
{
    CProgressRange range(progress, 6);
    CSystemManager& grid = part.GetSystemManager();
    const auto step = [&] { return range.Step() ? CStatus() : CStatus(TError::Cancelled()); };
    grid.RemoveRepeatedKeySignatures(transaction);
    if (CStatus status = step(); !status)
        return status;
    if (CStatus status = step(); !status)
        return status;
    if (request.keys) {
        if (request.keyBasis == KeyBasis::TopmostStaff)
            UnifyKeysByBar(transaction, part);
        else
            UnifyKeysByStaff(transaction, part);
    }
    if (CStatus status = step(); !status)
        return status;
    if (request.times)
        grid.KeepFirstTimeSignature(transaction);
    if (CStatus status = step(); !status)
        return status;
    if (request.clefs)
        UnifyClefs(transaction, part, request.parseClefChanges);
    if (CStatus status = step(); !status)
        return status;
    if (request.spacing)
        UnifySpacing(transaction, part, request.spacingModel ? *request.spacingModel : *grid.GetFirstSystem());
    return step();
}

} // namespace notavio
