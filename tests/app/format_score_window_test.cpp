#include "base/settings/settings.h"
#include "editing/format_score.h"
#include "model/layout/part_layout.h"
#include "model/layout/score_line.h"
#include "model/layout/score_page.h"
#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/score_document.h"
#include "model/score/system.h"
#include "model/score/system_manager.h"
#include "tests/support/score_window.h"
#include "ui/dialogs/format_score_dlg.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

namespace notavio {
namespace {

class FormatScoreWindow : public CScoreWindowTest {
protected:
    static std::vector<int> BarsOfLines()
    {
        std::vector<int> counts;
        const CPartLayout& layout = Score().GetPart(0)->GetLayout();
        for (const CScoreLine* line = layout.GetPage(0)->GetLine(0); line; line = line->GetNext())
            counts.push_back(line->GetBarCount());
        return counts;
    }

    static void Check(CFormatScoreDlg& dialog, const QString& text)
    {
        for (auto* box : dialog.findChildren<QCheckBox*>())
            if (box->text() == text)
                box->setChecked(true);
    }
};

TEST_F(FormatScoreWindow, BarsPerLineAndSpacingInCentimetres)
{
    AppSettings().Set(setting::kDisplayUnits, setting::DisplayUnits::Centimetres);
    {
        const CUndoGroup group(Doc().GetTransaction(), "More bars");
        CSystemManager& grid = Score().GetPart(0)->GetSystemManager();
        while (grid.GetSystemCount() % 4 != 2)
            grid.InsertSystem(Doc().GetTransaction(), CSystemManager::kEnd);
        Score().ChangeParam(Doc().GetTransaction(), ScoreParam::RecognizedLayout, 1);
    }
    Doc().FinishEdit();
    user.Expect<CFormatScoreDlg>([](CFormatScoreDlg& dialog) {
        Check(dialog, "Set num of measures per system to");
        Check(dialog, "Setup spacing");
        const auto numbers = dialog.findChildren<QSpinBox*>();
        numbers.at(0)->setValue(4);
        dialog.findChildren<QDoubleSpinBox*>().back()->setValue(2.5); // between systems
        ClickButton(dialog, "OK");
    });
    Command("edit.format-score");
    const std::vector<int> lines = BarsOfLines();
    const int barCount = Score().GetPart(0)->GetSystemManager().GetSystemCount();
    ASSERT_EQ(static_cast<int>(lines.size()), (barCount + 3) / 4);
    for (std::size_t line = 0; line + 1 < lines.size(); ++line)
        EXPECT_EQ(lines[line], 4) << line;
    EXPECT_EQ(Score().GetPart(0)->GetSystemManager().GetSystem(5)->GetParam(BarParam::SystemGap), 9000);
    EXPECT_EQ(Score().GetParam(ScoreParam::RecognizedLayout), 0);
    EXPECT_EQ(Doc().GetModel().GetUndoManager().GetUndoTitles().front(), "Format score");
}

TEST_F(FormatScoreWindow, OptimalScaleOfTheLargestPage)
{
    EXPECT_EQ(FindOptimalScale(Score()), std::min(6840000 / Score().GetPage(0)->GetTemplate().GetPrintableWidth(),
                                                  9144000 / Score().GetPage(0)->GetTemplate().GetPrintableHeight()));
}

} // namespace
} // namespace notavio
