// Unify Score: the signatures, clefs and spacing of a part made the same through it, as recognised music needs.

#pragma once

#include "base/progress.h"
#include "base/result.h"

namespace notavio {

class CPart;
class CSystem;
class CUndoTransaction;

enum class KeyBasis { TopmostStaff, FirstMeasure };

struct TUnifyRequest {
    bool keys = true;
    KeyBasis keyBasis = KeyBasis::TopmostStaff;
    bool times = false;
    bool clefs = false;
    bool parseClefChanges = false; // Clef changes within a staff stay; only repeated clefs go.
    bool spacing = false;
    const CSystem* spacingModel = nullptr; // The bar whose spacing every other bar takes.
};

// In every bar, the other staves take the key signature of the topmost visible one, or lose theirs.
void UnifyKeysByBar(CUndoTransaction& transaction, CPart& part);
// Every staff keeps the key of its first visible measure, in one signature at its start.
void UnifyKeysByStaff(CUndoTransaction& transaction, CPart& part);
// Every staff keeps the clef of its first visible measure at its start.
void UnifyClefs(CUndoTransaction& transaction, CPart& part, bool parseChanges);
void UnifySpacing(CUndoTransaction& transaction, CPart& part, const CSystem& model);

// Repeated key signatures go in every case; then the passes that the request asks for, a step each.
CStatus UnifyScore(CUndoTransaction& transaction, CPart& part, const TUnifyRequest& request, IProgress& progress);

} // namespace notavio
