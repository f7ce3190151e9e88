// Makes the score of a document from the pages that a run has recognised.
#pragma once

#include <memory>

namespace notavio {

class CScore;
class CScoreDocument;
class IProgress;
struct TRecogOptions;
struct TRecogResult;

// Merges the pages' scores, which are left empty, and finishes the whole. Null without pages. The document only gives
// the ids and its properties, so this may run on any thread; hand the score to CScoreDocument::SetScore afterwards.
std::unique_ptr<CScore> MergeIntoScore(TRecogResult& result, CScoreDocument& document, const TRecogOptions& options,
                                       IProgress& progress);

} // namespace notavio
