#pragma once

// Which class stands for which kind tag. A new kind of stored object needs a row in record_factory.cpp.

#include "model/score/kind_tags.h"

#include <memory>

namespace notavio {

class CScoreObject;

using ScoreObjectMaker = std::unique_ptr<CScoreObject> (*)(ObjectId, KindTag);

// A blank object, ready to read its record; null for an unknown tag.
std::unique_ptr<CScoreObject> CreateScoreObject(KindTag kind, ObjectId id);

// For a kind that the model does not know itself. To be called before any thread reads records.
void RegisterRecordKind(KindTag kind, ScoreObjectMaker make);

} // namespace notavio
