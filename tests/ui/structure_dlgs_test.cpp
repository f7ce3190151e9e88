#include "ui/dialogs/structure_dlgs.h"

#include "tests/support/dialogs.h"

#include <QCheckBox>

namespace notavio {
namespace {

QCheckBox& Ending(CAltEndRepDlg& dialog, int number)
{
    return *dialog.findChildren<QCheckBox*>().at(number - 1);
}

TEST(AltEndRepDlg, EndingsOneToEightAndTheOtherBitsKept)
{
    CAltEndRepDlg dialog(0x3 | 0x100);
    EXPECT_TRUE(Ending(dialog, 1).isChecked());
    EXPECT_TRUE(Ending(dialog, 2).isChecked());
    EXPECT_FALSE(Ending(dialog, 3).isChecked());
    Ending(dialog, 1).setChecked(false);
    Ending(dialog, 3).setChecked(true);
    EXPECT_EQ(dialog.GetMask(), 0x6u | 0x100u);
}

} // namespace
} // namespace notavio
