// Saves a score as MusicXML 1.1, in one file for each of its parts.

#pragma once

#include "base/result.h"

#include <filesystem>
#include <vector>

namespace notavio {

class CScore;
class IProgress;
class IPrompts;

// The path itself for a score of one part; otherwise "song_part1.xml", "song_part2.xml" and so on beside it.
std::vector<std::filesystem::path> ListMusicXmlFiles(const CScore& score, const std::filesystem::path& path);

// Tells the user when there will be several files, and asks before any of those is replaced. False to give up.
bool ConfirmMusicXmlFiles(const CScore& score, const std::filesystem::path& path, IPrompts& prompts);

// A part that cannot be written does not keep the later ones from being written; the first failure is returned.
CStatus ExportMusicXml(CScore& score, const std::filesystem::path& path, IProgress& progress);

} // namespace notavio
