#include "ui/dialogs/text_styles_dlg.h"

#include "tests/support/dialogs.h"
#include "tests/support/files.h"

#include <QListWidget>
#include <QPushButton>

namespace notavio {
namespace {

tagETextStyle Style(const char* name)
{
    return {.name = name, .face = "DejaVu Sans", .height = -12, .weight = 400};
}

void Select(QListWidget& list, const QString& name)
{
    list.findItems(name, Qt::MatchExactly).front()->setSelected(true);
}

TEST(TextStylesLibDialog, RemovedStylesComeBackAtTheEndOnCancel)
{
    CTempFolder folder;
    const std::filesystem::path path = folder.Path() / "styles.tsl";
    {
        CETextStyleLib library(path);
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            library.AppendStyle(Style(name));
    }
    CETextStyleLib library(path);
    const int standard = library.GetCount() - 3;
    {
        CTextStylesLibDialog dialog(library);
        Select(*dialog.findChild<QListWidget*>(), "Beta");
        dialog.findChild<QPushButton*>()->click(); // Remove
        EXPECT_EQ(library.GetCount(), standard + 2);
        dialog.reject();
    }
    EXPECT_EQ(library.GetStyle(library.GetCount() - 1).name, "Beta");

    CTextStylesLibDialog dialog(library);
    Select(*dialog.findChild<QListWidget*>(), "Gamma");
    Select(*dialog.findChild<QListWidget*>(), "Alpha");
    dialog.accept();
    ASSERT_EQ(dialog.GetChosen().size(), 2u);
    EXPECT_EQ(dialog.GetChosen()[0].name, "Alpha");
    EXPECT_EQ(dialog.GetChosen()[1].name, "Gamma");
}

TEST(TextStylesDlg, StandardStylesStayAndTheLockHoldsTheList)
{
    CETextStyleMgr table;
    table.AppendStyle(Style("Coda"));
    CTextStylesDlg dialog(table, "Let's make music!");
    dialog.SetCurrentStyle(2);
    auto& remove = *dialog.findChildren<QPushButton*>().at(2);
    ASSERT_EQ(remove.text(), "Delete style");
    EXPECT_FALSE(remove.isEnabled());
    dialog.SetCurrentStyle(5);
    EXPECT_TRUE(remove.isEnabled());
    {
        CDialogUser user;
        user.ExpectMessage("will be associated with default style");
        remove.click();
    }
    EXPECT_EQ(dialog.GetWorkingCopy().GetDeleted(), (std::vector{5}));
    dialog.SetLocked(true);
    EXPECT_FALSE(dialog.findChild<QListWidget*>()->isEnabled());
}

} // namespace
} // namespace notavio
