// Edit > Format Score: the dialog, and its layout passes over the current part as one undo step.

#pragma once

namespace notavio {

class CCommandTable;
class CNotavio4View;

void RunFormatScore(CNotavio4View& view);
void AddFormatCommand(CCommandTable& commands);

} // namespace notavio
