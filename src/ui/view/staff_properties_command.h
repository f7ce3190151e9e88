// Staff properties: the dialog for a staff of the current part, and its changes as one undoable job.

#pragma once

namespace notavio {

class CCommandTable;
class CLineStaff;
class CNotavio4View;
class CStaff;

// The row is the staff's in the current line, if it has one there.
void EditStaffProperties(CNotavio4View& view, CStaff& staff, const CLineStaff* row);
void AddStaffPropertiesCommand(CCommandTable& commands);

} // namespace notavio
