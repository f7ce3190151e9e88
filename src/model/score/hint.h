#pragma once

// How a document tells its views what has happened. Hints that carry more derive from CHint.

#include "model/score/score_changes.h"

namespace notavio {

class CHint {
public:
    virtual ~CHint() = default;
};

// An edit, an undo or a redo is over. The objects that it removed are freed once every observer has heard of it.
class CScoreChangedHint : public CHint {
public:
    TLooksChanges looks;
};

// The document holds another score. The old one is freed once every observer has heard of it.
class CScoreReplacedHint : public CHint {};

class IDocumentObserver {
public:
    virtual ~IDocumentObserver() = default;
    virtual void OnUpdate(const CHint& hint) = 0;
};

} // namespace notavio
