#include "app/main_frame.h"

#include "app/task_window.h"
#include "base/settings/setting_table.h"
#include "ui/dialogs/preferences_dlg.h"
#include "ui/framework/child_frame.h"
#include "ui/framework/command_bars.h"
#include "ui/framework/conversions.h"
#include "ui/framework/document.h"
#include "ui/framework/messages.h"
#include "ui/framework/theme.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>

namespace notavio {

CMainFrame::CMainFrame(const std::function<void(CWorkspace&)>& addFeatures)
    : m_workspace(std::make_unique<CWorkspace>(*this)), m_content(new QStackedWidget)
{
    setAcceptDrops(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    SetThemedStyle(*menuBar(), R"(
        QMenuBar { background: shade(0); border: none; padding: 2px 4px 0 4px; }
        QMenuBar::item { padding: 4px 9px; border-radius: 5px; background: transparent; }
        QMenuBar::item:selected { background: shade(10); })");

    addFeatures(*m_workspace);
    AddOwnCommands();
    BuildCommandBars(m_workspace->Commands(), *this);

    m_taskWindow = new CTaskWindow(*m_workspace);
    m_content->addWidget(m_taskWindow);
    m_content->addWidget(&m_workspace->FrameArea());
    setCentralWidget(m_content);

    // A frame has to be visible before its views choose their first zoom and split.
    connect(m_workspace.get(), &CWorkspace::DocumentAdded, this,
            [this] { m_content->setCurrentWidget(&m_workspace->FrameArea()); });
    connect(m_workspace.get(), &CWorkspace::ActiveViewChanged, this, &CMainFrame::UpdateContent);
    connect(m_workspace.get(), &CWorkspace::SettingChanged, this, [this](int id) {
        if (id == setting::kShowTaskWindow.id)
            UpdateContent();
    });
    connect(&m_workspace->Commands(), &CCommandTable::Updated, this, &CMainFrame::UpdateTitle);
    UpdateContent();
    UpdateTitle();
    RestorePlacement();
}

CMainFrame::~CMainFrame()
{
    m_workspace->disconnect(this);
    m_workspace->Commands().disconnect(this);
}

void CMainFrame::AddOwnCommands()
{
    CCommandTable& commands = m_workspace->Commands();
    commands
        .Add<CWorkspace>({.id = "edit.preferences",
                          .text = "Pre&ferences...",
                          .menu = "Edit:90",
                          .keys = "Ctrl+,",
                          .icon = "preferences",
                          .tip = "Change the program's settings"})
        .Run([this](CWorkspace&) { CPreferencesDlg(AppSettings(), SettingOwner::Application, this).exec(); });
    commands.Add<CWorkspace>({"help.about", "&About Notavio...", "Help:90"}).Run([this](CWorkspace&) { ShowAbout(); });
}

void CMainFrame::RestorePlacement()
{
    const auto stored = QByteArray::fromStdString(AppSettings().Get(setting::kMainWindowPlacement));
    if (!restoreGeometry(QByteArray::fromBase64(stored)))
        resize(QSize(1280, 900).boundedTo(screen()->availableSize() * 0.92));
}

void CMainFrame::UpdateContent()
{
    const bool showTasks = m_workspace->GetFrames().empty() && AppSettings().Get(setting::kShowTaskWindow);
    m_content->setCurrentWidget(showTasks ? m_taskWindow : &m_workspace->FrameArea());
}

void CMainFrame::UpdateTitle()
{
    const CChildFrame* frame = m_workspace->GetActiveFrame();
    setWindowTitle(frame ? frame->windowTitle() + " - Notavio" : "Notavio[*]");
    setWindowModified(frame && frame->isWindowModified());
}

void CMainFrame::ShowAbout()
{
    QMessageBox::about(this, "About Notavio",
                       "<h3>Notavio " + QApplication::applicationVersion() +
                           "</h3><p>Turns printed sheet music into an editable, playable score.</p>"
                           "<p>Music is set in Bravura, under the SIL Open Font License. Built with Qt " +
                           qVersion() + ".</p>");
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (!m_workspace->CloseAll())
        return event->ignore();
    AppSettings().Set(setting::kMainWindowPlacement, saveGeometry().toBase64().toStdString());
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (std::ranges::any_of(event->mimeData()->urls(), &QUrl::isLocalFile))
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    // The program that the files were dragged from waits until this returns.
    QTimer::singleShot(0, this, [this, urls = event->mimeData()->urls()] {
        for (const QUrl& url : urls)
            if (url.isLocalFile())
                m_workspace->OpenDocumentFile(ToPath(url.toLocalFile()));
    });
    event->acceptProposedAction();
}

} // namespace notavio
