// Reads a Standard MIDI File, bare or in a RIFF wrapper, into a song. The tracks of formats 0 and 1 become the tracks
// of one part, the first of them its conductor track; each track of format 2 becomes a part.

#pragma once

#include "base/bytes.h"
#include "base/result.h"

#include <filesystem>

namespace notavio {

class CMidi;

// Whether the extension is ".mid", ".midi" or ".rmi".
bool IsMidiFile(const std::filesystem::path& path);

// Replace what the song held. A file that is refused leaves it without parts, and the message gives the place in the
// file; it is shown under the title "MIDI file".
CStatus LoadMidiFile(const std::filesystem::path& path, CMidi& midi);
CStatus ReadMidiFile(TByteSpan bytes, CMidi& midi);

} // namespace notavio
