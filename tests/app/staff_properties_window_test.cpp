#include "base/settings/settings.h"
#include "model/layout/line_staff.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/score_document.h"
#include "model/score/staff.h"
#include "model/score/system_manager.h"
#include "model/symbols/clef_chunk.h"
#include "tests/support/score_window.h"
#include "tests/support/test_score.h"
#include "ui/dialogs/staff_prop_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace notavio {
namespace {

class StaffPropertiesWindow : public CScoreWindowTest {
protected:
    static CStaff& CurrentStaff() { return *Engine().GetRow()->GetStaff(); }

    static void Check(CStaffPropDlg& dialog, const QString& text)
    {
        for (auto* box : dialog.findChildren<QCheckBox*>())
            if (box->text() == text)
                box->click();
    }
};

TEST_F(StaffPropertiesWindow, HidingAsksFirstAndHidesTheStaffThroughThePart)
{
    CStaff& staff = CurrentStaff();
    user.Expect<CStaffPropDlg>([this](CStaffPropDlg& dialog) {
        Check(dialog, "Visibility");
        for (auto* radio : dialog.findChildren<QRadioButton*>())
            if (radio->text() == "Hide Staff")
                radio->click();
        user.ExpectMessage("Removing visibility", "Yes");
        ClickButton(dialog, "OK");
    });
    Command("edit.staff-properties");
    for (const auto& measure : staff.GetMeasures())
        EXPECT_FALSE(measure->IsVisible());
    EXPECT_EQ(Doc().GetModel().GetUndoManager().GetUndoTitles().front(), "Staff properties");
}

TEST_F(StaffPropertiesWindow, StaffKindsAndTheTablatureOfAStaffWithNotes)
{
    CStaff& staff = CurrentStaff();
    user.Expect<CStaffPropDlg>([](CStaffPropDlg& dialog) {
        Check(dialog, "Apply staff type");
        dialog.findChildren<QComboBox*>().at(1)->setCurrentIndex(5); // 2-line percussion
        ClickButton(dialog, "OK");
    });
    Command("edit.staff-properties");
    EXPECT_TRUE(staff.HasPercussionClef());
    EXPECT_EQ(staff.GetMeasure(0)->GetLineCount(), 3);
    EXPECT_EQ(staff.GetMeasure(0)->GetParam(MeasureParam::HiddenLineMask), 2);

    {
        const CUndoGroup group(Doc().GetTransaction(), "Notes");
        CStaffTextReader(Doc().GetTransaction(), staff).Read("c4 d4");
    }
    Doc().FinishEdit();
    const int steps = Doc().GetModel().GetUndoManager().GetUndoCount();
    user.Expect<CStaffPropDlg>([this](CStaffPropDlg& dialog) {
        EXPECT_EQ(dialog.GetStaffKind().lineCount, 3);
        Check(dialog, "Apply staff type");
        dialog.findChildren<QComboBox*>().at(1)->setCurrentIndex(1); // guitar tablature
        user.ExpectMessage("cannot be turned into a tablature");
        ClickButton(dialog, "OK");
    });
    Command("edit.staff-properties");
    EXPECT_TRUE(staff.HasPercussionClef());
    EXPECT_EQ(Doc().GetModel().GetUndoManager().GetUndoCount(), steps);
}

} // namespace
} // namespace notavio
