// Ends a printed line at a barline inside it: the bars before the barline widen to fill the line, and those after
// it move on to the next line.

#pragma once

namespace notavio {

class CBarlineChunk;
class CUndoTransaction;

// False, with nothing changed, for a barline that is not inside a laid-out line.
bool SplitLineAtBarline(CUndoTransaction& transaction, const CBarlineChunk& barline);

} // namespace notavio
