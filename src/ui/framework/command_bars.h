// Builds a window's menus and tool bars from the places that the commands name.

#pragma once

class QMainWindow;

namespace notavio {

class CCommandTable;

// Call it once, after the last command was added. From then on a menu or tool bar shows only while one of its
// commands does.
void BuildCommandBars(CCommandTable& commands, QMainWindow& window);

} // namespace notavio
