#include "app/main_frame.h"
#include "app/notavio4_app.h"
#include "app/single_instance.h"
#include "tests/support/dialogs.h"
#include "ui/dialogs/preferences_dlg.h"

#include <QComboBox>
#include <QSettings>

namespace notavio {
namespace {

TEST(Application, PreferenceTakesEffectAtOnceAndSurvivesARestart)
{
    CDialogUser user;
    {
        const CNotavio4App app;
        user.Expect<CPreferencesDlg>([](CPreferencesDlg& dialog) {
            QTest::keyClick(dialog.findChild<QComboBox*>(QString::number(setting::kDisplayUnits.id)), Qt::Key_Down);
            EXPECT_EQ(AppSettings().Get(setting::kDisplayUnits), setting::DisplayUnits::Centimetres);
            ClickButton(dialog, "Close");
        });
        Workspace().Commands().Execute("edit.preferences");
    }
    EXPECT_EQ(AppSettings().Get(setting::kDisplayUnits), setting::DisplayUnits::Inches);
    {
        const CNotavio4App nextRun;
        EXPECT_EQ(AppSettings().Get(setting::kDisplayUnits), setting::DisplayUnits::Centimetres);
    }
    QSettings("Notavio", "Notavio").clear();
}

TEST(Application, SecondStartHandsOverItsCommandLine)
{
    CSingleInstance first;
    ASSERT_FALSE(first.HandOver({}));
    QStringList received;
    first.SetReceiver([&](const QStringList& arguments) { received = arguments; });

    EXPECT_TRUE(CSingleInstance().HandOver(MakePathsAbsolute({"-r", "my song.enf"})));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QStringList({"-r", QDir::current().filePath("my song.enf")}));
}

TEST(Application, OptionsThatCannotRunAreExplained)
{
    CDialogUser user;
    CNotavio4App app;
    user.ExpectMessage("Scanning is not available in this version of Notavio, so the option -s was ignored.");
    user.ExpectMessage("Notavio does not know the option -x.");
    app.Start({"-s", "-x"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return user.IsDone(); }));
    EXPECT_TRUE(Workspace().GetDocuments().empty());
}

TEST(Application, NoTwoCommandsShareAShortcut)
{
    const CNotavio4App app;
    std::map<QKeySequence, QString> owners;
    for (const auto& command : Workspace().Commands().GetAll())
        for (const QKeySequence& keys : command->action->shortcuts())
            EXPECT_TRUE(owners.emplace(keys, command->info.id).second)
                << command->info.id.toStdString() << " and " << owners[keys].toStdString();
}

} // namespace
} // namespace notavio
