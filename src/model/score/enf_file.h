#pragma once

// Whole scores as ENF files (docs/enf.md), and copies of parts through the same records.

#include "base/bytes.h"
#include "base/result.h"

#include <memory>

namespace notavio {

class CENFReadStream;
class CPart;
class CScore;
class CScoreDocument;
class IProgress;

// Equal documents give equal bytes, whatever the ids of their objects.
TBytes WriteENF(const CScoreDocument& document);

// Replaces the document's score and properties. Data that is refused leaves the document as it was.
CStatus ReadENF(CScoreDocument& document, CENFReadStream& stream, IProgress* progress = nullptr);

// Appends a copy of a part, or of its grid with the marked symbols only, to a score. Nothing is recorded.
CPart* CopyPart(const CPart& source, CScore& target, bool markedOnly);

} // namespace notavio
