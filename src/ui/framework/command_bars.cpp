#include "ui/framework/command_bars.h"

#include "ui/framework/command_table.h"
#include "ui/framework/theme.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>
#include <map>

namespace notavio {
namespace {

constexpr const char* kMenuTitles[] = {"&File", "&Edit", "&View", "&Playback", "&Options", "&Window", "&Help"};

// A menu, a tool bar or, with an action, one of their entries.
struct TNode {
    QString title;
    QAction* action = nullptr;
    std::map<int, std::vector<TNode>> sections{};
};

QString WithoutMnemonic(QString title)
{
    return title.remove('&');
}

TNode& FindOrAddChild(TNode& parent, int section, const QString& title)
{
    for (auto& [number, nodes] : parent.sections)
        for (TNode& node : nodes)
            if (!node.action && WithoutMnemonic(node.title) == WithoutMnemonic(title))
                return node;
    return parent.sections[section].emplace_back(TNode{title});
}

void Place(TNode& root, const QString& path, QAction* action)
{
    if (path.isEmpty())
        return;
    TNode* node = &root;
    int section = 0;
    for (const QString& step : path.split('/')) {
        node = &FindOrAddChild(*node, section, step.section(':', 0, 0));
        section = step.section(':', 1).toInt();
    }
    node->sections[section].push_back({{}, action});
}

template <typename Bar>
void Fill(Bar& bar, const TNode& node)
{
    for (const auto& [number, entries] : node.sections) {
        if (!bar.actions().isEmpty())
            bar.addSeparator();
        for (const TNode& entry : entries) {
            QAction* action = entry.action;
            if (!action) {
                auto* menu = new QMenu(entry.title, &bar);
                Fill(*menu, entry);
                action = menu->menuAction();
            }
            bar.addAction(action);
        }
    }
}

// Hides empty submenus and needless separators. Returns whether anything is left.
bool Tidy(QWidget& bar)
{
    bool anyVisible = false;
    QAction* pendingSeparator = nullptr;
    std::vector<QAction*> needless;
    for (QAction* action : bar.actions()) {
        if (action->isSeparator()) {
            if (anyVisible && !pendingSeparator)
                pendingSeparator = action;
            else
                needless.push_back(action);
            continue;
        }
        if (QMenu* menu = action->menu(); menu && menu->menuAction() == action)
            action->setVisible(Tidy(*menu));
        if (!action->isVisible())
            continue;
        anyVisible = true;
        if (pendingSeparator)
            std::exchange(pendingSeparator, nullptr)->setVisible(true);
    }
    if (pendingSeparator)
        needless.push_back(pendingSeparator);
    for (QAction* separator : needless)
        separator->setVisible(false);
    return anyVisible;
}

QToolBar* AddToolBar(QMainWindow& window, const TNode& node)
{
    QToolBar* bar = window.addToolBar(node.title);
    bar->setObjectName(node.title);
    bar->setMovable(false);
    bar->toggleViewAction()->setVisible(false);
    StyleToolBar(*bar);
    Fill(*bar, node);
    return bar;
}

} // namespace

void BuildCommandBars(CCommandTable& commands, QMainWindow& window)
{
    TNode menus;
    TNode toolBarNodes;
    for (const char* title : kMenuTitles)
        FindOrAddChild(menus, 0, title);
    for (const auto& command : commands.GetAll()) {
        Place(menus, command->info.menu, command->action);
        Place(toolBarNodes, command->info.toolBar, command->action);
        window.addAction(command->action);
    }

    Fill(*window.menuBar(), menus);
    for (QAction* title : window.menuBar()->actions())
        QObject::connect(title->menu(), &QMenu::aboutToShow, &commands, &CCommandTable::Update);

    std::vector<QToolBar*> toolBars;
    for (const TNode& node : toolBarNodes.sections[0])
        toolBars.push_back(AddToolBar(window, node));

    QObject::connect(&commands, &CCommandTable::Updated, &window, [&window, toolBars] {
        Tidy(*window.menuBar());
        for (QToolBar* bar : toolBars)
            bar->setVisible(Tidy(*bar));
    });
    commands.Update();
}

} // namespace notavio
