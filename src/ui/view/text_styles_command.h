// Edit > Text Styles: the score's text styles in their editor, written back as one undo step.

#pragma once

namespace notavio {

class CCommandTable;
class CNotavio4View;

// The style that the selected texts take is the one that is current when the editor closes; it is returned, or -1
// when the editor was cancelled. Locked, the user works on the given style only.
int EditScoreTextStyles(CNotavio4View& view, int style, bool lock);
void AddTextStylesCommand(CCommandTable& commands);

} // namespace notavio
