// Turns the symbols of merged pages, each of which still stands by itself, into music that plays: columns, voices,
// ties from line to line, and signs only where they say something new.
#pragma once

namespace notavio {

class CScore;
class IProgress;
struct TRecogOptions;

// Nothing of it can be undone. The score keeps the lines and pages of the scan.
void FinishScore(CScore& score, const TRecogOptions& options, IProgress& progress);

} // namespace notavio
