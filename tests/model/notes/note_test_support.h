// Shorthand for the tests of notes, stems and vertical events.
#pragma once

#include "model/operations/note_operations.h"
#include "tests/support/test_score.h"

#include <gtest/gtest.h>

namespace notavio {

using Ints = std::vector<int>;

constexpr int kEighth = kQuarterTicks / 2;

inline CStemChunk& StemAt(const CTestScore& test, int bar, int index, int staff = 0)
{
    return *test.Event(bar, index, staff).GetStems().at(0);
}

inline CNoteChunk& NoteAt(const CTestScore& test, int bar, int index, int staff = 0)
{
    return *StemAt(test, bar, index, staff).GetFirstNote();
}

inline Ints KeysOf(const CMeasure& measure)
{
    Ints keys;
    for (const CVerticalEventChunk* event : measure.GetVerticalEvents())
        for (const CNoteBaseChunk* note : event->GetNotes())
            keys.push_back(note->GetKey());
    return keys;
}

// The written onsets, counted in that unit.
inline std::vector<double> OnsetsOf(const CMeasure& measure, int unit = kQuarterTicks)
{
    std::vector<double> onsets;
    for (const CVerticalEventChunk* event : measure.GetVerticalEvents())
        onsets.push_back(double(event->GetTimeBeforeCorrection()) / unit);
    return onsets;
}

inline CBeamChunkData& BeamOver(CUndoTransaction& transaction, std::initializer_list<CDurationChunk*> stems)
{
    const CUndoGroup group(transaction, "Beam");
    CBeamChunkData& beam = *CBeamChunkData::Create(transaction, *(*stems.begin())->GetStaff());
    for (CDurationChunk* stem : stems)
        beam.Associate(transaction, *stem);
    beam.AutoPlace(transaction);
    return beam;
}

// Checks that the edit is one step, which undo takes back and redo repeats, and that its result can be reopened.
template <class Edit>
void ExpectUndoable(CTestScore& test, Edit edit)
{
    const TBytes before = test.Saved();
    edit(test.GetTransaction());
    test.FlushChanges();
    const TBytes after = test.Saved();
    EXPECT_TRUE(before != after);
    ASSERT_TRUE(test.Undo());
    EXPECT_TRUE(test.Saved() == before);
    ASSERT_TRUE(test.Redo());
    EXPECT_TRUE(test.Saved() == after);

    CTestScore reopened;
    ASSERT_TRUE(reopened.Open(after));
    EXPECT_TRUE(reopened.Saved() == after);
}

} // namespace notavio
