#include "ui/dialogs/expression_dlg.h"

#include "tests/support/dialogs.h"
#include "tests/support/files.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QRadioButton>

#include <fstream>

namespace notavio {
namespace {

class ExpressionDlg : public testing::Test {
protected:
    ExpressionDlg()
    {
        std::ofstream(m_file) << "@italian\nAllegro|Quick.\nlento|Slow.\n@german\nAllegro|Also quick.\nLangsam|Slow.\n"
                                 "@french\nLent|Slow.\n";
    }

    static void ChooseLanguage(CExpressionDlg& dialog, const char* name)
    {
        for (auto* button : dialog.findChildren<QRadioButton*>())
            if (button->text() == name)
                button->click();
    }

    static QStringList Terms(CExpressionDlg& dialog)
    {
        QStringList terms;
        auto* combo = dialog.findChild<QComboBox*>();
        for (int i = 0; i < combo->count(); ++i)
            terms.append(combo->itemText(i));
        return terms;
    }

    CTempFolder m_folder;
    std::filesystem::path m_file = m_folder.Path() / "expressions.dat";
};

TEST_F(ExpressionDlg, TheTextChoosesItsLanguageAndShowsItsMeaning)
{
    CExpressionDlg dialog(nullptr, m_file);
    dialog.SetExpressionText("Langsam");
    EXPECT_EQ(CExpressionDlg::GetLanguage(), ExpressionLanguage::German);
    EXPECT_EQ(Terms(dialog), (QStringList{"Allegro", "Langsam"}));
    EXPECT_EQ(dialog.GetMeaning(), "Slow.");
    dialog.findChild<QComboBox*>()->setEditText("Allegro");
    EXPECT_EQ(dialog.GetMeaning(), "Quick."); // the first such line of the file
    dialog.findChild<QComboBox*>()->setEditText("Allegretto");
    EXPECT_EQ(dialog.GetMeaning(), "");

    // Another language keeps what was typed.
    ChooseLanguage(dialog, "Italian");
    EXPECT_EQ(Terms(dialog), (QStringList{"Allegro", "lento"}));
    EXPECT_EQ(dialog.GetExpressionText(), "Allegretto");
}

TEST_F(ExpressionDlg, TheLanguageStaysForTheNextTime)
{
    {
        CExpressionDlg dialog(nullptr, m_file);
        ChooseLanguage(dialog, "French");
    }
    CExpressionDlg again(nullptr, m_file);
    EXPECT_EQ(CExpressionDlg::GetLanguage(), ExpressionLanguage::French);
    EXPECT_EQ(Terms(again), (QStringList{"Lent"}));
}

TEST_F(ExpressionDlg, WithoutTheFileTheListIsEmpty)
{
    CExpressionDlg dialog(nullptr, m_folder.Path() / "missing.dat");
    EXPECT_TRUE(Terms(dialog).isEmpty());
    dialog.SetExpressionText("dolce");
    EXPECT_EQ(dialog.GetExpressionText(), "dolce");
}

} // namespace
} // namespace notavio
