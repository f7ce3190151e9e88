// Random edits of notes, stems and vertical events, each in an undo group of its own.
#pragma once

#include "tests/model/notes/note_test_support.h"

#include <functional>
#include <random>

namespace notavio {

class CRandomEditor {
public:
    CRandomEditor(CTestScore& test, unsigned seed) : m_test(test), m_edit(test.GetTransaction()), m_random(seed) {}

    void EditOnce()
    {
        const CUndoGroup group(m_edit, "Edit");
        const std::vector<CStemChunk*> stems = m_test.All<CStemChunk>();
        if (stems.size() < 8 || Below(6) == 0)
            return InsertChord();
        CStemChunk& stem = *stems[Below(int(stems.size()))];
        CVerticalEventChunk& event = *stem.GetVerticalEvent();
        CVerticalEventChunk* next = event.GetNext(true);
        const std::function<void()> edits[] = {
            [&] { stem.Delete(m_edit), event.DeleteSelectedMembers(m_edit); },
            [&] { event.Delete(m_edit); },
            [&] { stem.ChangeDots(m_edit, Below(3)); },
            [&] { stem.ChangeDurationCode(m_edit, NoteValueOfCode(2 + Below(6))); },
            [&] { stem.SetVoice(m_edit, Below(kVoiceCount)); },
            [&] { stem.FlipStem(m_edit); },
            [&] { stem.MoveVertically(m_edit, Below(5) - 2, Below(3) - 1); },
            [&] { stem.GetFirstNote()->SetKey(m_edit, 50 + Below(30)); },
            [&] { stem.JoinNextBeam(m_edit); },
            [&] { stem.JoinPreviousBeam(m_edit); },
            [&] { stem.JoinBothBeams(m_edit); },
            [&] { stem.TieAll(m_edit, false); },
            [&] { stem.SplitChord(m_edit); },
            [&] { stem.Select(), event.SplitSelected(m_edit), stem.Deselect(); },
            [&] { event.MergeInto(m_edit, next ? *next : event); },
            [&] { event.ChangeGrace(m_edit, !event.IsGrace()); },
            [&] { CArpeggioChunk::Insert(m_edit, event, ArpeggioDirection::Up); },
            [&] { event.GetMeasure()->MatchVoices(m_edit); },
        };
        edits[Below(int(std::size(edits)))]();
    }

private:
    int Below(int limit) { return static_cast<int>(m_random() % unsigned(limit)); }

    void InsertChord()
    {
        CMeasure& measure = m_test.Measure(Below(2), Below(2));
        auto& event = *CVerticalEventChunk::Create(m_edit, measure, 1 + Below(kMeasureSpan - 1));
        CStemChunk& stem = *CStemChunk::Create(m_edit, event, Below(2), NoteValueOfCode(3 + Below(4)));
        for (int step = Below(4), count = 1 + Below(2); count > 0; --count, step += 2)
            CNoteChunk::Create(m_edit, stem, PositionOfStep(step));
    }

    CTestScore& m_test;
    CUndoTransaction& m_edit;
    std::mt19937 m_random;
};

} // namespace notavio
