// Edit > Score Header: the title and composer of the score, and the header of the current part.

#pragma once

namespace notavio {

class CCommandTable;
class CNotavio4View;

void EditScoreHeader(CNotavio4View& view);
void AddHeaderCommand(CCommandTable& commands);

} // namespace notavio
