// The program's commands. Each is one QAction with its place in the menus and tool bars, and one handler for each kind
// of object that can carry it out. A command goes to the first of active view, its frame, its document and the shell
// that has a handler for it. A feature adds its commands from its own files:
//
//     commands.Add<CNotavio4View>({.id = "view.next-page", .text = "&Next Page", .menu = "View:20", .keys = "PgDown"})
//         .Run(&CNotavio4View::OnNextPage)
//         .EnabledIf([](CNotavio4View& view) { return !view.Engine().IsLastPage(); });
//     commands.On<CImageView>("view.next-page").Run(...);

#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QWidget;

namespace notavio {

struct TCommandInfo {
    QString id;
    QString text;

    // "View:20/View &Mode:1" is section 1 of the submenu "View Mode", which stands in section 20 of the View menu.
    // Sections are sorted by number and divided by separators; within one, entries keep the order they were added in.
    QString menu{};
    QString keys{};    // shortcuts, divided by "; "
    QString icon{};    // a file of resources/icons, without ".svg"
    QString toolBar{}; // "Main:10", as for a menu
    QString tip{};
    QWidget* widget{}; // stands on the tool bar in place of a button; the command takes it over
    int task = 0;      // its place among the buttons of the task window; 0 for none

    // Without anything to carry it out a command leaves the menus and tool bars. A permanent one stays, disabled.
    bool permanent = false;
};

struct TCommandHandler {
    std::function<bool(QObject&)> accepts;
    std::function<void(QObject&)> run{};
    std::function<bool(QObject&)> isAvailable{};
    std::function<bool(QObject&)> isEnabled{};
    std::function<bool(QObject&)> isChecked{};
    std::function<QString(QObject&)> getText{};
};

struct TCommand {
    TCommandInfo info;
    QAction* action = nullptr;
    std::vector<std::unique_ptr<TCommandHandler>> handlers{};

    void MakeCheckable(bool radio);
};

// Fills in one handler. Each function takes a member function of Target or anything callable with a Target&.
template <typename Target>
class CCommandBinder {
public:
    explicit CCommandBinder(TCommand& command) : m_command(command)
    {
        const auto accepts = [](QObject& object) { return dynamic_cast<Target*>(&object) != nullptr; };
        m_handler = command.handlers.emplace_back(new TCommandHandler{accepts}).get();
    }

    CCommandBinder& Run(auto function) { return Bind(m_handler->run, function); }
    CCommandBinder& EnabledIf(auto function) { return Bind(m_handler->isEnabled, function); }

    // Where this is false the handler counts as absent, and the command travels on.
    CCommandBinder& AvailableIf(auto function) { return Bind(m_handler->isAvailable, function); }

    CCommandBinder& Text(auto function) { return Bind(m_handler->getText, function); }

    CCommandBinder& CheckedIf(auto function)
    {
        m_command.MakeCheckable(false);
        return Bind(m_handler->isChecked, function);
    }

    CCommandBinder& RadioIf(auto function)
    {
        m_command.MakeCheckable(true);
        return Bind(m_handler->isChecked, function);
    }

private:
    template <typename Result>
    CCommandBinder& Bind(std::function<Result(QObject&)>& slot, auto function)
    {
        slot = [function](QObject& object) {
            return static_cast<Result>(std::invoke(function, static_cast<Target&>(object)));
        };
        return *this;
    }

    TCommand& m_command;
    TCommandHandler* m_handler;
};

// Who may carry out a command right now, the nearest first.
struct TCommandRoute {
    std::vector<QObject*> targets;

    // While a job works on a document every command is disabled, and no handler is asked anything.
    bool blocked = false;
};

class CCommandTable : public QObject {
    Q_OBJECT

public:
    explicit CCommandTable(std::function<TCommandRoute()> getRoute);
    ~CCommandTable() override;

    // Adds a command with its first handler.
    template <typename Target>
    CCommandBinder<Target> Add(TCommandInfo info)
    {
        return CCommandBinder<Target>(Declare(std::move(info)));
    }

    // Adds a handler to a command that was added before.
    template <typename Target>
    CCommandBinder<Target> On(const QString& id)
    {
        return CCommandBinder<Target>(Get(id));
    }

    TCommand& Declare(TCommandInfo info);
    const std::vector<std::unique_ptr<TCommand>>& GetAll() const { return m_commands; }

    // For context menus and buttons. Throws std::out_of_range for an unknown id.
    QAction* GetAction(const QString& id) const { return Get(id).action; }
    bool Contains(const QString& id) const { return Find(id) != nullptr; }

    // Returns false when the command is disabled. A failure is shown to the user.
    bool Execute(const QString& id);

    // Brings every action's visibility, enabled state, mark and text up to date, now or when the events are done.
    void Update();
    void ScheduleUpdate();

signals:
    void Updated();

private:
    TCommand* Find(const QString& id) const;
    TCommand& Get(const QString& id) const;

    std::function<TCommandRoute()> m_getRoute;
    std::vector<std::unique_ptr<TCommand>> m_commands;
    bool m_updateScheduled = false;
};

} // namespace notavio
