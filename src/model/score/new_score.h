#pragma once

// Empty music paper to start writing on.

#include "model/score/notation_kinds.h"
#include "model/score/page_template.h"

#include <memory>

namespace notavio {

class CPart;
class CScore;
class CScoreDocument;
class CUndoTransaction;

// Distances are in page units.
struct TNewStaff {
    ClefKind clef = ClefKind::Treble;
    int instrumentTemplate = 0;
    int bracketing = 7;
    int lineCount = 5;
};

struct TNewPart {
    std::string name;
    std::vector<TNewStaff> staves;
    int systemCount = 5;
    int barsPerSystem = 4;
    int lineDistance = 609;
    int staffGap = 4572; // Between the staves of a system.
    int systemGap = 6096;
    bool insertClefs = true;
    bool showTitle = true;
    bool showComposer = true;
    CPartPageTemplates pageTemplates;

    static TNewPart Piano();
};

// Inserts a part in C major and 4/4 whose bars fill their lines evenly.
CPart* InsertNewPart(CUndoTransaction& transaction, int index, const TNewPart& settings);

// An untitled score for the document, with one part for piano on the default paper.
std::unique_ptr<CScore> CreatePianoScore(CScoreDocument& document);

} // namespace notavio
