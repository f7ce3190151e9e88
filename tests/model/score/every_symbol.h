// A score of two parts that holds every kind of symbol, with values other than the defaults.

#pragma once

#include "tests/support/test_score.h"

#include <gtest/gtest.h>

namespace notavio {

// Compares two saved scores, and names the kinds that differ in number or else the first record that differs.
testing::AssertionResult SameScore(const TBytes& first, const TBytes& second);

class CEverySymbolScore : public CTestScore {
public:
    CEverySymbolScore();

private:
    void AddMarks(CUndoTransaction& transaction, CMeasure& measure);
    void AddMidiEvents(CUndoTransaction& transaction, CMeasure& measure);
    void DecorateNotes(CUndoTransaction& transaction);
    void AddSpanners(CUndoTransaction& transaction);
    void AddLines(CUndoTransaction& transaction);
    void AddLinksOfNotes(CUndoTransaction& transaction);
    void AddTablature(CUndoTransaction& transaction, CPart& part);
    void ChangeContainers(CUndoTransaction& transaction);
    void ChangeDocument();
};

} // namespace notavio
