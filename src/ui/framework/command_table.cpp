#include "ui/framework/command_table.h"

#include "ui/framework/icons.h"
#include "ui/framework/messages.h"

#include <QAction>
#include <QActionGroup>
#include <QTimer>
#include <QWidgetAction>

#include <stdexcept>

namespace notavio {
namespace {

QAction* CreateWidgetAction(QWidget* widget, QObject* parent)
{
    auto* action = new QWidgetAction(parent);
    action->setDefaultWidget(widget);
    return action;
}

} // namespace
namespace {

struct TReceiver {
    const TCommandHandler* handler = nullptr;
    QObject* target = nullptr;

    bool IsEnabled() const { return handler && (!handler->isEnabled || handler->isEnabled(*target)); }
};

TReceiver FindReceiver(const TCommand& command, const TCommandRoute& route)
{
    for (QObject* target : route.targets)
        for (const auto& handler : command.handlers)
            if (handler->accepts(*target) && (!handler->isAvailable || handler->isAvailable(*target)))
                return {handler.get(), target};
    return {};
}

void UpdateAction(const TCommand& command, const TCommandRoute& route)
{
    QAction& action = *command.action;
    if (route.blocked)
        return action.setEnabled(false);

    const TReceiver receiver = FindReceiver(command, route);
    action.setVisible(receiver.handler || command.info.permanent);
    action.setEnabled(receiver.IsEnabled());
    const TCommandHandler* handler = receiver.handler;
    if (action.isCheckable())
        action.setChecked(handler && handler->isChecked && handler->isChecked(*receiver.target));
    action.setText(handler && handler->getText ? handler->getText(*receiver.target) : command.info.text);
}

} // namespace

void TCommand::MakeCheckable(bool radio)
{
    action->setCheckable(true);

    // The handlers decide which entry is marked. The group of one only asks the style for the round mark.
    if (radio && !action->actionGroup()) {
        auto* group = new QActionGroup(action);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        group->addAction(action);
    }
}

CCommandTable::CCommandTable(std::function<TCommandRoute()> getRoute) : m_getRoute(std::move(getRoute)) {}

CCommandTable::~CCommandTable() = default;

TCommand& CCommandTable::Declare(TCommandInfo info)
{
    if (Contains(info.id))
        throw std::logic_error("the command " + info.id.toStdString() + " exists already");

    QAction* action = info.widget ? CreateWidgetAction(info.widget, this) : new QAction(this);
    action->setText(info.text);
    action->setObjectName(info.id);
    action->setShortcuts(info.keys.isEmpty() ? QList<QKeySequence>() : QKeySequence::listFromString(info.keys));
    action->setStatusTip(info.tip);
    if (!info.icon.isEmpty())
        action->setIcon(LoadIcon(info.icon));
    if (!info.keys.isEmpty())
        action->setToolTip(action->toolTip() + " (" + action->shortcut().toString(QKeySequence::NativeText) + ")");
    connect(action, &QAction::triggered, this, [this, id = info.id] { Execute(id); });
    return *m_commands.emplace_back(new TCommand{std::move(info), action});
}

TCommand* CCommandTable::Find(const QString& id) const
{
    for (const auto& command : m_commands)
        if (command->info.id == id)
            return command.get();
    return nullptr;
}

TCommand& CCommandTable::Get(const QString& id) const
{
    if (TCommand* command = Find(id))
        return *command;
    throw std::out_of_range("unknown command " + id.toStdString());
}

bool CCommandTable::Execute(const QString& id)
{
    const TCommandRoute route = m_getRoute();
    const TReceiver receiver = route.blocked ? TReceiver{} : FindReceiver(Get(id), route);
    const bool enabled = receiver.IsEnabled();
    if (enabled)
        ShowFailureOf([&] { receiver.handler->run(*receiver.target); });
    Update();
    return enabled;
}

void CCommandTable::Update()
{
    m_updateScheduled = false;
    const TCommandRoute route = m_getRoute();
    for (const auto& command : m_commands)
        UpdateAction(*command, route);
    emit Updated();
}

void CCommandTable::ScheduleUpdate()
{
    if (std::exchange(m_updateScheduled, true))
        return;
    QTimer::singleShot(0, this, [this] {
        if (m_updateScheduled)
            Update();
    });
}

} // namespace notavio
