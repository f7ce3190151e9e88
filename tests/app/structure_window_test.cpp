#include "model/layout/score_line.h"
#include "model/layout/score_page.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/score_document.h"
#include "model/score/system_manager.h"
#include "tests/support/score_window.h"
#include "ui/dialogs/structure_dlgs.h"

#include <QSpinBox>

namespace notavio {
namespace {

using StructureWindow = CScoreWindowTest;

TEST_F(StructureWindow, EmptyPagesOfTheChosenShapeInOneStep)
{
    const CSystemManager& grid = Score().GetPart(0)->GetSystemManager();
    const int bars = grid.GetSystemCount();
    const int lines = Engine().GetPage()->GetLineCount();
    const int barsPerLine = Engine().GetLine()->GetBarCount();
    user.Expect<CAddEmptyPagesDlg>([&](CAddEmptyPagesDlg& dialog) {
        EXPECT_EQ(dialog.GetLineCount(), lines);
        EXPECT_EQ(dialog.GetBarsPerLine(), barsPerLine);
        dialog.findChildren<QSpinBox*>().at(0)->setValue(2);
        dialog.findChildren<QSpinBox*>().at(1)->setValue(3);
        ClickButton(dialog, "OK");
    });
    Command("edit.add-empty-pages");
    EXPECT_EQ(grid.GetSystemCount(), bars + 6);
    const CScorePage& last = *Score().GetPage(Score().GetPageCount() - 1);
    const CScoreLine* line = last.GetLine(last.GetLineCount() - 1);
    EXPECT_EQ(line->GetBarCount(), 3);
    EXPECT_EQ(Doc().GetModel().GetUndoManager().GetUndoTitles().front(), "Add empty pages");
    Command("edit.undo");
    EXPECT_EQ(grid.GetSystemCount(), bars);
}

} // namespace
} // namespace notavio
