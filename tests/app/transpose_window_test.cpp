#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/symbols/key_signature_chunk.h"
#include "tests/support/score_window.h"
#include "tests/support/test_score.h"
#include "ui/dialogs/transpose_dlg.h"

#include <QScrollBar>

namespace notavio {
namespace {

class TransposeWindow : public CScoreWindowTest {
protected:
    static CMeasure& FirstMeasure() { return *Score().GetPart(0)->GetSystemManager().GetMeasure(0, 0); }

    static void WriteNotes(std::string_view text)
    {
        {
            const CUndoGroup group(Doc().GetTransaction(), "Notes");
            CStaffTextReader(Doc().GetTransaction(), *FirstMeasure().GetStaff()).Read(text);
        }
        Doc().FinishEdit();
    }

    static std::vector<int> Keys()
    {
        std::vector<int> keys;
        for (const CVerticalEventChunk* event : FirstMeasure().GetVerticalEvents())
            for (const CNoteBaseChunk* note : event->GetNotes())
                keys.push_back(note->GetKey());
        return keys;
    }
};

TEST_F(TransposeWindow, CtrlTMovesTheScoreToAnotherKeyInOneStep)
{
    WriteNotes("c4 e4 g4");
    user.Expect<CTransposeDlg>([](CTransposeDlg& dialog) {
        auto* scroll = dialog.findChild<QScrollBar*>("clefOrKey");
        scroll->setValue(-2); // two sharps are two steps above the middle
        EXPECT_EQ(dialog.GetTypePage().GetKeyValue(), 2);
        ClickButton(dialog, "OK");
    });
    Key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(Keys(), (std::vector{62, 66, 69}));
    EXPECT_EQ(FirstMeasure().GetKeySignature()->GetFifths(), 2);
    EXPECT_EQ(Doc().GetModel().GetUndoManager().GetUndoTitles().front(), "Transpose");

    Command("edit.undo");
    EXPECT_EQ(Keys(), (std::vector{60, 64, 67}));
}

TEST_F(TransposeWindow, CancelChangesNothing)
{
    WriteNotes("c4 e4 g4");
    const int steps = Doc().GetModel().GetUndoManager().GetUndoCount();
    user.Expect<CTransposeDlg>([](CTransposeDlg& dialog) {
        dialog.findChild<QScrollBar*>("clefOrKey")->setValue(-3);
        ClickButton(dialog, "Cancel");
    });
    Key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(Keys(), (std::vector{60, 64, 67}));
    EXPECT_EQ(Doc().GetModel().GetUndoManager().GetUndoCount(), steps);
}

} // namespace
} // namespace notavio
