// Opens a MusicXML file as the score of a document.

#pragma once

#include "base/result.h"

#include <filesystem>

namespace notavio {

class CScoreDocument;
class IProgress;

// Gives the document a new score holding the file's music. On failure, or when cancelled, the document keeps the
// score it had, and the message says what was wrong and where.
CStatus ImportMusicXml(CScoreDocument& document, const std::filesystem::path& path, IProgress& progress);

} // namespace notavio
