// View > Go To: to a score part, a page or a bar, here or in a new window on the same score.

#pragma once

namespace notavio {

class CCommandTable;
class CNotavio4View;

void GoToDialog(CNotavio4View& view);
void AddGoToCommand(CCommandTable& commands);

} // namespace notavio
