// Edits of the score's structure that a dialog prepares: empty pages at the end of a part, the groups of its
// staves, and the numbers of an alternative ending.

#pragma once

namespace notavio {

class CBarlineChunk;
class CCommandTable;
class CNotavio4View;

void AddEmptyPages(CNotavio4View& view);
void EditBracketing(CNotavio4View& view);
void RunUnifyScore(CNotavio4View& view);
// For the tool that starts an alternative ending at a barline. False when the dialog was cancelled.
bool EditEndingNumbers(CNotavio4View& view, CBarlineChunk& barline);

void AddStructureCommands(CCommandTable& commands);

} // namespace notavio
