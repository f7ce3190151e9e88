#include "ui/dialogs/bracket_dlg.h"

#include "tests/support/dialogs.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

namespace notavio {
namespace {

QPushButton& Button(QWidget& dialog, const QString& text)
{
    for (auto* button : dialog.findChildren<QPushButton*>())
        if (button->text() == text)
            return *button;
    throw std::runtime_error("no button");
}

QCheckBox& Check(QWidget& dialog, const QString& text)
{
    for (auto* box : dialog.findChildren<QCheckBox*>())
        if (box->text() == text)
            return *box;
    throw std::runtime_error("no check box");
}

void SelectRows(CBracketDlg& dialog, std::initializer_list<int> rows)
{
    auto* list = dialog.findChild<QListWidget*>();
    list->clearSelection();
    for (int row : rows)
        list->item(row)->setSelected(true);
}

TEST(BracketDlg, SetWithCorrectionAndTheLimitOfTakenRows)
{
    CBracketModel model(std::vector<int>(120, 0));
    CBracketDlg dialog(model);
    EXPECT_FALSE(Button(dialog, "[ Set Sel ]").isEnabled());
    SelectRows(dialog, {0, 1, 3});
    Button(dialog, "[ Set Sel ]").click();
    EXPECT_EQ(model.GetValue(0) & 0x70, 0x30);
    EXPECT_EQ(model.GetValue(1) & 0x70, 0x50);
    EXPECT_EQ(model.GetValue(3) & 0x70, 0x70);

    dialog.findChild<QListWidget*>()->selectAll();
    Button(dialog, "{ Set Sel }").click();
    EXPECT_EQ(model.GetValue(99) & 0x700, 0x500);
    EXPECT_EQ(model.GetValue(100) & 0x700, 0);
}

TEST(BracketDlg, BreakingBarlinesByStaff)
{
    CBracketModel model(std::vector<int>(3, 0));
    CBracketDlg dialog(model);
    SelectRows(dialog, {1});
    Check(dialog, "Break Barlines by Staff").setChecked(true);
    EXPECT_EQ(model.GetValues(), (std::vector{7, 7, 7}));
    EXPECT_FALSE(Button(dialog, "| Set Sel |").isEnabled());
    EXPECT_FALSE(Button(dialog, "| Clear All |").isEnabled());
    Check(dialog, "Break Barline by Brackets").setChecked(true);
    EXPECT_FALSE(Check(dialog, "Break Barlines by Staff").isChecked());
}

TEST(BracketDlg, ABrokenGroupIsReportedOnOk)
{
    CBracketModel model(std::vector<int>{0, 0x10, 0});
    CBracketDlg dialog(model);
    Check(dialog, "Groups &Correction").setChecked(false);
    {
        CDialogUser user;
        user.ExpectMessage("Error at part 2", "Retry");
        dialog.accept();
    }
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.findChild<QListWidget*>()->item(1)->isSelected());
    Check(dialog, "Groups &Correction").setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
} // namespace notavio
