#include "recognition/builder/finishing.h"

#include "base/progress.h"
#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "recognition/builder/lyric_correction.h"
#include "recognition/page/recog_options.h"

namespace notavio {
namespace {

// In head widths.
double JoinTolerance(setting::JoinOffsetVoices choice)
{
    constexpr double kTolerances[] = {0, 0.125, 0.25, 0.5, 0.75};
    return kTolerances[std::min<std::size_t>(static_cast<std::size_t>(choice), std::size(kTolerances) - 1)];
}

void ReconnectTies(CUndoTransaction& transaction, const CStaff& staff)
{
    for (const auto& measure : staff.GetMeasures()) {
        for (const CVerticalEventChunk* event : measure->GetVerticalEvents()) {
            for (CStemChunk* stem : event->GetStems())
                stem->ReconnectTies(transaction);
        }
    }
}

void FinishPart(CUndoTransaction& transaction, CPart& part, const TRecogOptions& options, IProgress& progress)
{
    CSystemManager& grid = part.GetSystemManager();
    CProgressRange range(progress, grid.GetStaffCount());
    for (const auto& staff : grid.GetStaves()) {
        staff->DetachLoneBeamMembers(transaction);
        for (const auto& measure : staff->GetMeasures())
            measure->JoinScannedColumns(transaction, JoinTolerance(options.joinOffsetVoices));
    }
    grid.FinishRecognition(transaction, [&](CStaff& staff) {
        for (const auto& measure : staff.GetMeasures())
            measure->MatchVoices(transaction);
        ReconnectTies(transaction, staff);
        CorrectLyrics(staff, options.dictionary, progress);
        range.Step();
        return true;
    });
    grid.MergeAdjacentOssiaStaves(transaction);
    grid.DeleteUnusedOssiaStaves(transaction);
}

} // namespace

void FinishScore(CScore& score, const TRecogOptions& options, IProgress& progress)
{
    score.SetParam(ScoreParam::RecognizedLayout, 1);
    CUndoTransaction transaction(score);
    {
        const CUndoGroup group(transaction, kUntitledEdit);
        CProgressRange range(progress, score.GetPartCount());
        for (const auto& part : score.GetParts()) {
            FinishPart(transaction, *part, options, progress);
            range.Step();
        }
    }
    score.UpdateAllMeasures();
    score.FreeRemovedObjects();
}

} // namespace notavio
