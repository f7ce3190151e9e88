#include "recognition/run/recog_score.h"

#include "model/score/score.h"
#include "recognition/builder/finishing.h"
#include "recognition/run/recog_session.h"

namespace notavio {

std::unique_ptr<CScore> MergeIntoScore(TRecogResult& result, CScoreDocument& document, const TRecogOptions& options,
                                       IProgress& progress)
{
    if (result.pages.empty())
        return nullptr;
    progress.SetText("Recognition postprocessing, please wait...");
    auto score = std::make_unique<CScore>(&document);
    for (TRecognizedPage& page : result.pages) {
        score->AppendRecognizedPage(*page.score, page.startsPart,
                                    options.partLinking == setting::PartLinking::AddToTop);
        page.score.reset();
    }
    FinishScore(*score, options, progress);
    return score;
}

} // namespace notavio
