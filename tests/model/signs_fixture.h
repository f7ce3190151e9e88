// A part to try clefs, signatures, barlines and marks on.

#pragma once

#include "model/operations/undo_transaction.h"
#include "model/score/enf_file.h"
#include "model/score/enf_read_stream.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/score_document.h"
#include "model/symbols/barline_chunk.h"

#include <gmock/gmock.h>

namespace notavio {

class CSignsFixture : public testing::Test {
protected:
    CPart& AddPart(int barCount, int staffCount = 1)
    {
        CPart& part = *m_document.GetScore().AddPart();
        for (int staff = 1; staff < staffCount; ++staff)
            part.GetSystemManager().AddStaff();
        for (int bar = 1; bar < barCount; ++bar)
            part.GetSystemManager().AddSystem();
        return part;
    }

    CUndoTransaction& Edit() { return m_document.GetTransaction(); }
    CSystemManager& Grid(int part = 0) { return m_document.GetScore().GetPart(part)->GetSystemManager(); }
    CSystem& Bar(int index, int part = 0) { return *Grid(part).GetSystem(index); }
    CMeasure& Measure(int bar, int staff = 0, int part = 0) { return *Grid(part).GetMeasure(bar, staff); }
    // Barline n starts bar n.
    CBarlineChunk& Barline(int index, int part = 0)
    {
        return index == 0 ? *Bar(0, part).GetStartBarline() : *Bar(index - 1, part).GetEndBarline();
    }

    void Reopen()
    {
        const TBytes saved = WriteENF(m_document);
        CENFReadStream stream(saved);
        const CStatus status = ReadENF(m_document, stream);
        ASSERT_TRUE(status) << status.Error().message;
        EXPECT_EQ(WriteENF(m_document), saved);
    }

    // The edit has to be one step that changes the score, and to undo and redo exactly.
    template <class Change>
    void ExpectUndoable(Change change)
    {
        const TBytes before = WriteENF(m_document);
        change();
        const TBytes after = WriteENF(m_document);
        EXPECT_NE(after, before);
        ASSERT_TRUE(m_document.Undo());
        EXPECT_EQ(WriteENF(m_document), before);
        ASSERT_TRUE(m_document.Redo());
        EXPECT_EQ(WriteENF(m_document), after);
    }

    CScoreDocument m_document;
};

} // namespace notavio
