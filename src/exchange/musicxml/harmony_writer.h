// A chord symbol as MusicXML's harmony element: its name, and its fret diagram where it has one.

#pragma once

namespace notavio {

class CGuitarChordDef;
class CXmlWriter;

// Nothing is written for a chord without a root.
void WriteHarmony(CXmlWriter& xml, const CGuitarChordDef& chord);

} // namespace notavio
