// Edit > Transpose: the dialog, and the transposition of the range that it chooses as one undo step.

#pragma once

namespace notavio {

class CCommandTable;
class CNotavio4View;

void Transpose(CNotavio4View& view);
void AddTransposeCommand(CCommandTable& commands);

} // namespace notavio
