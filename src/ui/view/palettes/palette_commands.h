// The commands of the palettes and the edit modes, and the wiring of the palette set to the main window and to the
// score views.

#pragma once

#include <QString>

namespace notavio {

class CWorkspace;

// "tool.16403" and so on.
QString ToolCommandId(int command);
void AddPaletteFeature(CWorkspace& workspace);

} // namespace notavio
