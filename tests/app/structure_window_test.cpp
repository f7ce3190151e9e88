#include "base/settings/settings.h"
#include "model/layout/score_line.h"
#include "model/layout/score_page.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/score_document.h"
#include "model/score/system_manager.h"
#include "tests/support/score_window.h"
#include "ui/dialogs/structure_dlgs.h"
#include "ui/dialogs/unify_score_dlg.h"

#include <QCheckBox>
#include <QRadioButton>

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

TEST_F(StructureWindow, UnifyKeepsTheRecognitionChoiceEvenWhenCancelled)
{
    AppSettings().Set(setting::kUnifyAfterRecognition, true);
    user.Expect<CUnifyScoreDlg>([](CUnifyScoreDlg& dialog) {
        const auto boxes = dialog.findChildren<QCheckBox*>();
        QCheckBox* keys = boxes.at(0);
        keys->setChecked(false);
        for (auto* radio : dialog.findChildren<QRadioButton*>())
            if (radio->text().contains("Topmost")) {
                EXPECT_FALSE(radio->isEnabled());
            }
        for (auto* box : boxes)
            if (box->text().contains("Do not launch"))
                box->setChecked(true);
        ClickButton(dialog, "Cancel");
    });
    Command("edit.unify");
    EXPECT_FALSE(AppSettings().Get(setting::kUnifyAfterRecognition));

    const int steps = Doc().GetModel().GetUndoManager().GetUndoCount();
    user.Expect<CUnifyScoreDlg>([](CUnifyScoreDlg& dialog) {
        for (auto* box : dialog.findChildren<QCheckBox*>())
            if (box->text() == "Unify Time Signatures")
                box->setChecked(true);
        ClickButton(dialog, "OK");
    });
    Command("edit.unify");
    EXPECT_LE(Doc().GetModel().GetUndoManager().GetUndoCount(), steps + 1);
}

} // namespace
} // namespace notavio
