#include "app/notavio4_app.h"

#include "app/features.h"
#include "app/main_frame.h"
#include "base/files.h"
#include "model/libraries/instrument_names.h"
#include "platform/canvas/qt_fonts.h"
#include "platform/pdf_pages.h"
#include "platform/settings_storage.h"
#include "ui/framework/conversions.h"
#include "ui/framework/icons.h"
#include "ui/framework/messages.h"
#include "ui/framework/theme.h"
#include "ui/view/score_feature.h"

#include <QApplication>

namespace notavio {
namespace {

constexpr int kRetryMs = 200;

struct TOption {
    const char* name;
    const char* command;
    const char* work; // what the user is told is missing when the command is not there
};

constexpr TOption kOptions[] = {{"-r", "file.recognize", "Recognition"}, {"-s", "file.acquire", "Scanning"}};

void RunOption(const QString& argument)
{
    CCommandTable& commands = Workspace().Commands();
    const auto option = std::ranges::find(kOptions, argument, &TOption::name);
    if (option == std::end(kOptions))
        ShowMessageBox("Notavio does not know the option " + argument + ". It takes the name of a file to open, " +
                           "-r to recognize pages and -s to scan them.",
                       QMessageBox::Warning);
    else if (!commands.Contains(option->command))
        ShowMessageBox(QString(option->work) + " is not available in this version of Notavio, so the option " +
                           argument + " was ignored.",
                       QMessageBox::Information);
    else if (!commands.Execute(option->command))
        ShowMessageBox(QString(option->work) + " cannot start now, so the option " + argument + " was ignored.",
                       QMessageBox::Information);
}

void RunArgument(const QString& argument)
{
    if (argument.startsWith('-'))
        RunOption(argument);
    else
        Workspace().OpenDocumentFile(ToPath(argument));
}

} // namespace

CNotavio4App::CNotavio4App()
{
    QApplication::setApplicationName("Notavio");
    QApplication::setApplicationVersion(NOTAVIO_VERSION);
    QApplication::setDesktopFileName("notavio");
    QApplication::setWindowIcon(LoadIcon("notavio"));
    ApplyApplicationTheme();
    AppProperties().AttachStorage(std::make_unique<CSettingsStorage>());
    EnableTextMetrics();
    EnablePdfPages();
    LoadCustomInstrumentNames();

    // Whatever needs the work folder reports it when it could not be made.
    std::error_code ignored;
    std::filesystem::create_directories(GetUserFilePath(), ignored);

    m_mainFrame = std::make_unique<CMainFrame>(AddFeatures);
    m_pendingTimer.setSingleShot(true);
    connect(&m_pendingTimer, &QTimer::timeout, this, &CNotavio4App::RunPendingArguments);
}

CNotavio4App::~CNotavio4App()
{
    m_mainFrame.reset();
    AppProperties().AttachStorage(nullptr);
}

void CNotavio4App::Start(const QStringList& arguments)
{
    m_mainFrame->show();
    m_pendingArguments = arguments;
    QTimer::singleShot(0, this, [] { RecoverScores(Workspace()); });
    m_pendingTimer.start(0);
}

void CNotavio4App::OnSecondStart(const QStringList& arguments)
{
    m_mainFrame->setWindowState(m_mainFrame->windowState() & ~Qt::WindowMinimized);
    m_mainFrame->raise();
    m_mainFrame->activateWindow();
    m_pendingArguments += arguments;
    m_pendingTimer.start(0);
}

void CNotavio4App::RunPendingArguments()
{
    // A dialog or a job counts on the active document staying what it is.
    if (QApplication::activeModalWidget())
        return m_pendingTimer.start(kRetryMs);
    while (!m_pendingArguments.isEmpty())
        ShowFailureOf([argument = m_pendingArguments.takeFirst()] { RunArgument(argument); });
}

} // namespace notavio
