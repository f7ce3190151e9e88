// The commands that need no particular kind of document: the File and Window menus, Undo and Redo, and zooming.

#pragma once

namespace notavio {

class CCommandTable;

// "file.new", "file.print", "file.print-to-pdf", "edit.undo" and "edit.redo" are only declared; features add handlers.
void AddWorkspaceCommands(CCommandTable& commands);

} // namespace notavio
