#include "app/task_window.h"

#include "ui/framework/conversions.h"
#include "ui/framework/icons.h"
#include "ui/framework/theme.h"
#include "ui/framework/workspace.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <map>

namespace notavio {
namespace {

constexpr int kLogoSize = 72;
constexpr int kTaskIconSize = 44;
constexpr QSize kTaskSize(168, 124);
constexpr int kMinColumnWidth = 480;

QLabel* MakeLabel(const QString& text, const char* role)
{
    auto* label = new QLabel(text);
    label->setObjectName(role);
    return label;
}

QLayout* MakeHeading()
{
    auto* logo = new QLabel;
    logo->setPixmap(LoadIcon("notavio").pixmap(kLogoSize));
    auto* heading = new QGridLayout;
    heading->setHorizontalSpacing(14);
    heading->setVerticalSpacing(0);
    heading->addWidget(logo, 0, 0, 2, 1);
    heading->addWidget(MakeLabel("Notavio", "title"), 0, 1, Qt::AlignBottom);
    heading->addWidget(MakeLabel("From printed sheet music to an editable, playable score", "quiet"), 1, 1,
                       Qt::AlignTop);
    heading->setColumnStretch(1, 1);
    return heading;
}

} // namespace

CTaskWindow::CTaskWindow(CWorkspace& workspace)
    : m_workspace(workspace),
      m_recentFiles(new QVBoxLayout),
      m_showAtStart(new QCheckBox("Show this window at start-up"))
{
    setObjectName("tasks");
    setAttribute(Qt::WA_StyledBackground);
    SetThemedStyle(*this, R"(
        #tasks { background: palette(base); }
        #title { font-size: 28px; font-weight: 600; }
        #quiet, QCheckBox { color: shade(65); }
        QToolButton { background: shade(0); border: 1px solid shade(14); border-radius: 10px; padding-top: 22px; }
        QToolButton:hover, QToolButton:focus { border-color: palette(highlight); }
        QToolButton:pressed { background: shade(8); }
        QPushButton { border: none; border-radius: 6px; padding: 7px 8px; text-align: left; outline: 0; }
        QPushButton:hover, QPushButton:focus { background: shade(5); })");
    m_recentFiles->setSpacing(2);

    auto* column = new QVBoxLayout;
    column->setSpacing(26);
    column->addStrut(kMinColumnWidth);
    column->addStretch(2);
    column->addLayout(MakeHeading());
    column->addLayout(MakeTasks());
    column->addLayout(m_recentFiles);
    column->addWidget(m_showAtStart);
    column->addStretch(3);

    auto* layout = new QHBoxLayout(this);
    layout->addStretch(1);
    layout->addLayout(column);
    layout->addStretch(1);

    connect(m_showAtStart, &QCheckBox::clicked, [](bool on) { AppSettings().Set(setting::kShowTaskWindow, on); });
    connect(&workspace, &CWorkspace::SettingChanged, this, [this](int id) {
        if (id == setting::kRecentFiles.id || id == setting::kShowTaskWindow.id)
            Refresh();
    });
    Refresh();
}

QLayout* CTaskWindow::MakeTasks()
{
    std::multimap<int, const TCommand*> tasks;
    for (const auto& command : m_workspace.Commands().GetAll())
        if (command->info.task > 0)
            tasks.emplace(command->info.task, command.get());

    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    for (const auto& [place, command] : tasks) {
        auto* button = new QToolButton;
        button->setDefaultAction(command->action);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize({kTaskIconSize, kTaskIconSize});
        button->setMinimumSize(kTaskSize);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        row->addWidget(button);
    }
    return row;
}

void CTaskWindow::Refresh()
{
    m_showAtStart->setChecked(AppSettings().Get(setting::kShowTaskWindow));

    // One of the old buttons may be the one that is being clicked.
    while (const auto item = std::unique_ptr<QLayoutItem>(m_recentFiles->takeAt(0))) {
        item->widget()->hide();
        item->widget()->deleteLater();
    }
    const auto paths = m_workspace.GetRecentFiles();
    if (!paths.empty())
        m_recentFiles->addWidget(MakeLabel("Recent files", "quiet"));
    for (const auto& path : paths) {
        auto* button = new QPushButton(LoadIcon("score"), " " + PathToQString(path.filename()).replace("&", "&&"));
        button->setIconSize({22, 22});
        button->setStatusTip(PathToQString(path));
        connect(
            button, &QPushButton::clicked, this, [this, path] { m_workspace.OpenDocumentFile(path); },
            Qt::QueuedConnection);
        m_recentFiles->addWidget(button);
    }
}

} // namespace notavio
