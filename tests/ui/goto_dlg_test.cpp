#include "ui/dialogs/goto_dlg.h"

#include "tests/support/dialogs.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>

namespace notavio {
namespace {

void Choose(CGotoDlg& dialog, const char* name)
{
    for (auto* button : dialog.findChildren<QRadioButton*>())
        if (button->text() == name)
            button->click();
}

TEST(GotoDlg, NumbersAreBroughtIntoTheirRangeAndEachKindKeepsItsOwn)
{
    CGotoDlg dialog;
    dialog.SetRange(CGotoDlg::Part, 1, 2, 1);
    dialog.SetRange(CGotoDlg::Page, 1, 12, 3);
    dialog.SetRange(CGotoDlg::Bar, 5, 80, 5);
    Choose(dialog, "&Page");
    auto* number = dialog.findChild<QSpinBox*>();
    number->setValue(40);
    Choose(dialog, "&Measure");
    EXPECT_EQ(number->value(), 5);
    number->setValue(0);
    Choose(dialog, "&Page");
    EXPECT_EQ(number->value(), 12);
    Choose(dialog, "&Measure");
    EXPECT_EQ(number->value(), 5);
    dialog.accept();
    EXPECT_EQ(CGotoDlg::GetKind(), CGotoDlg::Bar);
    EXPECT_EQ(dialog.GetValue(CGotoDlg::Page), 12);
    EXPECT_EQ(dialog.GetValue(CGotoDlg::Bar), 5);

    CGotoDlg next;
    EXPECT_EQ(CGotoDlg::GetKind(), CGotoDlg::Bar);
    EXPECT_TRUE(next.OpensInNewView());
    next.SetOpenInNewView(false);
    EXPECT_FALSE(next.findChild<QCheckBox*>()->isEnabled());
    EXPECT_FALSE(next.OpensInNewView());
}

} // namespace
} // namespace notavio
