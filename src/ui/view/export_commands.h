// Exporting a score as MusicXML, and handing it to the notation program named in the preferences. The commands are
// offered for every document that the file types can write as ".xml".

#pragma once

namespace notavio {

class CCommandTable;

void AddExportCommands(CCommandTable& commands);

} // namespace notavio
